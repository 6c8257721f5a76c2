// A stack of object pointers over an HObjectList; the top is the list head.
#pragma once

#include "engine/core/ObjectList.h"

class HObjectStack : public HObject {
	H_DECLARE_CLASS(HObjectStack)

public:
	explicit HObjectStack(const HClassDescriptor* filter = nullptr);
	~HObjectStack() override;

	virtual int getCount() const; // by walking the list

	int          push(HObject* object); // 1 when nothing was pushed
	HObject*     pop();                 // null when empty
	HObject*     peek(int n) const;     // n below the top; null past the bottom
	HObjectList* getList() const { return m_pList; }

private:
	HObjectList* m_pList;
};
