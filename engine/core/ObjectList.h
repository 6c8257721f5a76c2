// Doubly linked list of object pointers with an optional class filter.
// It owns its nodes, never the objects it points to.
#pragma once

#include "engine/core/ObjectListNode.h"

class HObjectList : public HObject {
	H_DECLARE_CLASS(HObjectList)

public:
	explicit HObjectList(const HClassDescriptor* filter = nullptr);
	~HObjectList() override; // frees the nodes, not the objects

	int                     pushFront(HObject* object); // 1 when the filter refuses it
	int                     pushBack(HObject* object);  // no filter test; 0
	HObjectListNode*        remove(HObject* object);    // the follower of the removed node
	HObjectListNode*        getHead() const { return m_pHead; }
	HObjectListNode*        getTail() const;
	HObjectListNode*        getNext(HObjectListNode* node) const;
	HObjectListNode*        getPrev(HObjectListNode* node) const;
	void                    clear();
	const HClassDescriptor* getFilter() const { return m_pFilter; }

private:
	const HClassDescriptor* m_pFilter;
	HObjectListNode*        m_pHead;
};
