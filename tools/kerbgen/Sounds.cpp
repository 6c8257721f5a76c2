#include "tools/kerbgen/Assets.h"

void genSounds(std::vector<GenFile>& /*out*/) {}
