// The doubly linked list of object pointers with an optional class filter.
#include "engine/core/ObjectList.h"

// Keeps a doubly linked chain of nodes reached from a head pointer; no tail pointer is stored, so
// pushBack and getTail walk the whole chain. pushFront applies the class filter and pushBack does
// not. Nodes are created with new and deleted by remove and clear, which the destructor runs; the
// objects themselves are never deleted.
H_DEFINE_CLASS(HObjectList, "HObject");

HObjectList::HObjectList(const HClassDescriptor* filter) : m_pFilter(filter), m_pHead(nullptr) {
}

HObjectList::~HObjectList() {
	clear();
}

int HObjectList::pushFront(HObject* object) {
	// A filtered list only takes objects of its class; null is of none.
	if (m_pFilter && (!object || !object->isKindOf(m_pFilter)))
		return 1;
	HObjectListNode* node = new HObjectListNode;
	node->setObject(object);
	node->setNext(m_pHead);
	if (m_pHead)
		m_pHead->setPrev(node);
	m_pHead = node;
	return 0;
}

int HObjectList::pushBack(HObject* object) {
	HObjectListNode* node = new HObjectListNode;
	node->setObject(object);
	HObjectListNode* tail = getTail();
	if (tail) {
		tail->setNext(node);
		node->setPrev(tail);
	} else {
		m_pHead = node;
	}
	return 0;
}

// Matches by pointer, first occurrence only, so a pointer pushed twice needs two removes. The
// returned follower lets a walking caller continue; it is null both when the object is absent and
// when the removed node was last.
HObjectListNode* HObjectList::remove(HObject* object) {
	HObjectListNode* node = m_pHead;
	while (node && node->getObject() != object)
		node = node->getNext();
	if (!node)
		return nullptr;

	HObjectListNode* prev = node->getPrev();
	HObjectListNode* next = node->getNext();
	if (prev)
		prev->setNext(next);
	else
		m_pHead = next;
	if (next)
		next->setPrev(prev);

	node->setObject(nullptr);
	node->setPrev(nullptr);
	node->setNext(nullptr);
	delete node;
	return next;
}

HObjectListNode* HObjectList::getTail() const {
	HObjectListNode* node = m_pHead;
	while (node && node->getNext())
		node = node->getNext();
	return node;
}

HObjectListNode* HObjectList::getNext(HObjectListNode* node) const {
	return node ? node->getNext() : nullptr;
}

HObjectListNode* HObjectList::getPrev(HObjectListNode* node) const {
	return node ? node->getPrev() : nullptr;
}

void HObjectList::clear() {
	HObjectListNode* node = m_pHead;
	while (node) {
		HObjectListNode* next = node->getNext();
		node->setObject(nullptr);
		node->setPrev(nullptr);
		node->setNext(nullptr);
		delete node;
		node = next;
	}
	m_pHead = nullptr;
}
