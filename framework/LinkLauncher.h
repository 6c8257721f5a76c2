// Where the framework's links leave the process: the engine's browser
// launcher by default; tests put a recorder in its place.
#pragma once

typedef void (*HLinkLaunchFn)(const char* url);

void          launchLink(const char* url);       // the browser launcher never returns
void          setLinkLauncher(HLinkLaunchFn fn); // null restores the browser launcher
HLinkLaunchFn getLinkLauncher();
