/*
 * Fills a shared dictionary with one TextInfo per readable description file and then answers
 * lookups from memory. init must succeed before getTextInfoByTag returns anything, and both build
 * their keys in lower case.
 */
#include "core/text/CTextInfoMgr.h"

#include "core/text/QMDirectoryFiles.h"
#include "core/text/QMStringUtils.h"
#include "core/theme/CTextXml.h"
#include "core/theme/TextInfo.h"

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Value.h"

namespace {
constexpr std::size_t kExtensionLength = 4;  // the dot and three letters
CTextInfoMgr*& instance() {
    static CTextInfoMgr* shared = nullptr;
    return shared;
}
}  // namespace

CTextInfoMgr::CTextInfoMgr() : m_infos(eng::Dictionary::create()) {}

CTextInfoMgr* CTextInfoMgr::getInstance() {
    if (!instance()) instance() = new CTextInfoMgr();
    return instance();
}

void CTextInfoMgr::release() {
    delete instance();
    instance() = nullptr;
}

std::string CTextInfoMgr::GenerateTextInfoTag(const std::string& fileName) {
    std::string tag = fileName;
    const std::size_t dot = tag.find('.');
    // erase stops at the end of the string, so a shorter extension is harmless: "a.c" gives "a".
    if (dot != std::string::npos && dot != 0) tag.erase(dot, kExtensionLength);
    return lower(tag);
}

bool CTextInfoMgr::init(const std::string& directory) {
    if (directory.empty()) {
        // Lookups return null from here on, although the entries already loaded stay in the
        // dictionary and in count.
        initSucceed = false;
        return false;
    }
    // After a success the directory argument is no longer looked at, so a different one is not
    // loaded.
    if (initSucceed) return true;
    eng::RefPtr<eng::Array> files(eng::Array::create());
    if (!QM::getDirectoryFileList(directory, files.get())) return false;
    for (const auto& entry : *files) {
        auto* name = dynamic_cast<eng::String*>(entry.get());
        if (!name) continue;
        const std::string tag = GenerateTextInfoTag(name->getString());
        // The first file listed for a tag wins, and later ones are skipped before being parsed.
        if (m_infos->objectForKey(tag)) continue;
        const std::string path = directory + "/" + name->getString();
        eng::RefPtr<CTextXml> xml(new CTextXml(false));
        // Gives up the reference that came with new, leaving the RefPtr as sole owner, so the
        // parser is freed at the end of each pass.
        xml->release();
        // A file that fails to load is passed over and does not make init fail.
        if (!xml->loadDataFromFile(path, "")) continue;
        eng::RefPtr<TextInfo> info(TextInfo::create());
        if (xml->getTextInfo(*info)) m_infos->setObject(info.get(), tag);
    }
    initSucceed = true;
    return true;
}

TextInfo* CTextInfoMgr::getTextInfoByTag(const std::string& tag) const {
    if (!initSucceed) return nullptr;
    return dynamic_cast<TextInfo*>(m_infos->objectForKey(lower(tag)));
}

std::size_t CTextInfoMgr::count() const {
    return m_infos->count();
}
