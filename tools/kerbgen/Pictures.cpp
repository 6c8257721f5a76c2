#include "tools/kerbgen/Assets.h"

void genPictures(std::vector<GenFile>& /*out*/) {}
