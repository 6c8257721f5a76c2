// QVDialogItem: the base item's rectangle, state and picture drawing.
#include "ui/QVDialogItem.h"

#include "engine/core/StringUtils.h"
#include "ui/QVDialog.h"
#include "ui/QVDialogItemButton.h"
#include "ui/QVDialogItemProgressBar.h"
#include "ui/QVDialogItemSlider.h"
#include "ui/QVDialogItemTextLine.h"
#include "ui/QVSprite.h"

// The item classes register from this one file, in this order.
H_DEFINE_CLASS(QVDialogItem, "HObject");
H_DEFINE_CLASS(QVDialogItemButton, "QVDialogItem");
H_DEFINE_CLASS(QVDialogItemProgressBar, "QVDialogItem");
H_DEFINE_CLASS(QVDialogItemTextLine, "QVDialogItem");
H_DEFINE_CLASS(QVDialogItemSlider, "QVDialogItem");

namespace {

// Values below lo give lo and values above hi give hi.
int s_clampInto(int v, int lo, int hi) {
	return v < lo ? lo : v > hi ? hi : v;
}

} // namespace

QVDialogItem::QVDialogItem()
	: m_bounds(0, 0, 0, 0), m_pOwner(nullptr), m_pNext(nullptr), m_bEnabled(true), m_userData(0), m_iX(0), m_iY(0) {
	// An item starts with an empty name.
	m_szName[0] = '\0';
}

bool QVDialogItem::isEnabled() const {
	return m_bEnabled;
}

void QVDialogItem::setEnabled(bool enabled) {
	m_bEnabled = enabled;
}

// Tab skips every item that does not override this.
bool QVDialogItem::canFocus() const {
	return false;
}

HRect* QVDialogItem::getRect() {
	return &m_bounds;
}

void QVDialogItem::setPosition(int x, int y) {
	m_iX = x;
	m_iY = y;
	updateBounds();
}

intptr_t QVDialogItem::getUserData() const {
	return m_userData;
}

void QVDialogItem::setUserData(intptr_t value) {
	m_userData = value;
}

void QVDialogItem::setName(const char* name) {
	// A null name is stored as the empty string.
	stringCopy(m_szName, name ? name : "", NAME_SIZE);
}

const char* QVDialogItem::getName() const {
	return m_szName;
}

void QVDialogItem::draw(H2DDisplayDevice*, const HRect&) {
}

bool QVDialogItem::handleEvent(const HEvent&) {
	return false;
}

void QVDialogItem::updateBounds() {
}

void QVDialogItem::invalidate(const HRect& rect) {
	if (m_pOwner) {
		m_pOwner->invalidate(rect);
	}
}

void QVDialogItem::setOwner(QVDialog* owner) {
	m_pOwner = owner;
	// Bounds are computed before invalidating, since an item's bounds may depend on its owner's
	// corner.
	updateBounds();
	invalidate(*getRect());
}

void QVDialogItem::setNext(QVDialogItem* next) {
	m_pNext = next;
}

QVDialogItem* QVDialogItem::getNext() const {
	return m_pNext;
}

void QVDialogItem::s_drawClipped(QVSprite* sprite, const HRect& bounds, const HRect& clip) {
	// With no sprite, or bounds outside the clip, nothing is drawn.
	if (!sprite || !clip.intersects(bounds)) {
		return;
	}
	// dst is the bounds clamped into the clip, and src is that same area relative to the bounds'
	// corner: bounds (10,10,50,30) and clip (0,0,40,20) give dst (10,10,40,20) and src
	// (0,0,30,10).
	const HRect dst(s_clampInto(bounds.x1, clip.x1, clip.x2), s_clampInto(bounds.y1, clip.y1, clip.y2),
					s_clampInto(bounds.x2, clip.x1, clip.x2), s_clampInto(bounds.y2, clip.y1, clip.y2));
	const HRect src(dst.x1 - bounds.x1, dst.y1 - bounds.y1, dst.x2 - bounds.x1, dst.y2 - bounds.y1);
	sprite->drawBlended(dst, src, BLEND_ALPHA_OVER);
}
