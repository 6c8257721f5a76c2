// The framework's link seam: the browser launcher by default, a replaceable function for tests.
#include "framework/LinkLauncher.h"

#include "engine/platform/BrowserLauncher.h"

namespace {

HLinkLaunchFn s_launch = launchBrowser;

} // namespace

void launchLink(const char* url) {
	s_launch(url);
}

void setLinkLauncher(HLinkLaunchFn fn) {
	s_launch = fn ? fn : launchBrowser;
}

HLinkLaunchFn getLinkLauncher() {
	return s_launch;
}
