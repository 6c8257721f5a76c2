// A stack of object pointers over an object list.
#include "engine/core/ObjectStack.h"

// Keeps an owned HObjectList whose head is the top: push goes through pushFront, so the list's
// filter applies, and pop unlinks the head and returns its object.
H_DEFINE_CLASS(HObjectStack, "HObject");

HObjectStack::HObjectStack(const HClassDescriptor* filter) : m_pList(new HObjectList(filter)) {
}

HObjectStack::~HObjectStack() {
	delete m_pList;
}

int HObjectStack::getCount() const {
	int count = 0;
	for (HObjectListNode* node = m_pList->getHead(); node; node = node->getNext())
		++count;
	return count;
}

int HObjectStack::push(HObject* object) {
	if (!object)
		return 1;
	return m_pList->pushFront(object);
}

HObject* HObjectStack::pop() {
	HObjectListNode* top = m_pList->getHead();
	if (!top)
		return nullptr;
	HObject* object = top->getObject();
	// remove finds the first node holding this pointer, which is the top even when the object was
	// pushed twice.
	m_pList->remove(object);
	return object;
}

HObject* HObjectStack::peek(int n) const {
	if (n < 0)
		n = 0;
	HObjectListNode* node = m_pList->getHead();
	for (; node && n > 0; --n)
		node = node->getNext();
	return node ? node->getObject() : nullptr;
}
