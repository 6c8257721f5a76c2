// The holder of one object pointer.
#include "engine/core/ContainerNode.h"

H_DEFINE_CLASS(HContainerNode, "HObject");
