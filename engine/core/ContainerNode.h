// A holder of one object pointer; the base of the list node.
#pragma once

#include "engine/core/Object.h"

class HContainerNode : public HObject {
	H_DECLARE_CLASS(HContainerNode)

public:
	HContainerNode() : m_pObject(nullptr) {}

	HObject* getObject() const { return m_pObject; }
	void     setObject(HObject* object) { m_pObject = object; }

private:
	HObject* m_pObject;
};
