/*
 * Keeps one shared dictionary of labels, created on first use. Tags are lower-cased both when
 * stored and when looked up, so "myText" and "MYTEXT" reach the same entry.
 */
#include "core/text/CQuelmTextMgr.h"

#include "core/text/CLabelBase.h"
#include "core/text/QMStringUtils.h"

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"

namespace {
constexpr const char* kTag = "CQuelmTextMgr";
// Returns the pointer by reference, so getInstance and release read and write the same slot.
CQuelmTextMgr*& instance() {
    static CQuelmTextMgr* shared = nullptr;
    return shared;
}
}  // namespace

CQuelmTextMgr::CQuelmTextMgr() : m_labels(eng::Dictionary::create()) {}

CQuelmTextMgr* CQuelmTextMgr::getInstance() {
    if (!instance()) instance() = new CQuelmTextMgr();
    return instance();
}

// Pointers got earlier from getInstance dangle after this; with no instance the delete does
// nothing.
void CQuelmTextMgr::release() {
    delete instance();
    instance() = nullptr;
}

bool CQuelmTextMgr::setQuelmText(CLabelBase* label, const std::string& tag) {
    if (!label || tag.empty()) return false;
    const std::string key = lower(tag);
    ENG_LOG_DEBUG(kTag, "setQuelmText %s", key.c_str());
    // Held while the old entry goes, should the label be registered under the same tag again.
    eng::RefPtr<CLabelBase> keep(label);
    m_labels->removeObjectForKey(key);
    m_labels->setObject(label, key);
    ENG_LOG_DEBUG(kTag, "setQuelmText %s done (%zu registered)", key.c_str(), m_labels->count());
    return true;
}

// Null for an unknown tag, since dynamic_cast passes null through. The caller gets no reference of
// its own.
CLabelBase* CQuelmTextMgr::getQuelmTextByTag(const std::string& tag) const {
    return dynamic_cast<CLabelBase*>(m_labels->objectForKey(lower(tag)));
}

void CQuelmTextMgr::removeQuelmTextByTag(const std::string& tag) {
    if (tag.empty()) return;
    m_labels->removeAllObjects();
}

std::size_t CQuelmTextMgr::count() const {
    return m_labels->count();
}
