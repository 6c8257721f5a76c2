// One entry of an HObjectList: the held object and its two neighbours.
// It has no class record of its own and reports HContainerNode.
#pragma once

#include "engine/core/ContainerNode.h"

class HObjectListNode : public HContainerNode {
public:
	HObjectListNode() : m_pPrev(nullptr), m_pNext(nullptr) {}

	HObjectListNode* getPrev() const { return m_pPrev; }
	void             setPrev(HObjectListNode* node) { m_pPrev = node; }
	HObjectListNode* getNext() const { return m_pNext; }
	void             setNext(HObjectListNode* node) { m_pNext = node; }

private:
	HObjectListNode* m_pPrev;
	HObjectListNode* m_pNext;
};
