/*
 * Stores one element's attributes and section records in a single dictionary, where the stored
 * object's type tells them apart: strings are attributes, CXmlData objects are sections. Values
 * stay text until a typed read converts them, and the converters at the end never fail but fall
 * back to 0 or clamp to the range. The origin data travels separately, through copyOriginTo, so
 * new records know where they were read.
 */
#include "core/theme/CXmlData.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

CXmlData* CXmlData::create() {
    return autoreleased(new CXmlData());
}

CXmlData::CXmlData() : m_pRelationPath(eng::String::create("")), m_pDictionary(eng::Dictionary::create()) {}

CXmlData::~CXmlData() = default;

eng::String* CXmlData::getAttribute(std::string_view name) const {
    if (name.empty()) return nullptr;
    if (auto* text = dynamic_cast<eng::String*>(m_pDictionary->objectForKey(name))) return text;
    // This string is not put in the dictionary, so changing it does not change the record.
    return eng::String::create("");
}

void CXmlData::setAttribute(eng::String* value, std::string_view name) {
    if (!value || name.empty()) return;
    m_pDictionary->setObject(value, name);
}

CXmlData* CXmlData::getObject(std::string_view name) const {
    if (name.empty()) return nullptr;
    return dynamic_cast<CXmlData*>(m_pDictionary->objectForKey(name));
}

void CXmlData::setObject(std::string_view name, CXmlData* record) {
    if (!record || name.empty()) return;
    m_pDictionary->setObject(record, name);
}

void CXmlData::addAttribute(std::string_view, const eng::SAXDelegate::Attributes& attributes) {
    // When a name occurs twice, the later value wins.
    for (const auto& [name, value] : attributes) setAttribute(eng::String::create(value), name);
}

const std::string& CXmlData::getAttributeText(std::string_view name) const {
    return m_pDictionary->stringForKey(name);
}

const std::string& CXmlData::getResourceSegment() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kEmpty;
    return m_bDiy ? m_pRelationPath->getString() : kEmpty;
}

void CXmlData::copyOriginTo(CXmlData* record) const {
    if (!record) return;
    record->setDiy(m_bDiy);
    // The text is copied rather than the pointer shared, because setRelationPath changes the
    // string in place and would otherwise alter both records.
    record->setRelationPath(m_pRelationPath->getString());
    record->setSource(m_pSourceFile.get(), m_nSourceLine);
    // The schema element is copied too, so a record made for another element has to be marked
    // after this call, as createItemRecord does.
    record->setSchemaElement(m_eSchemaElement);
}

const std::string& CXmlData::getSourceFile() const {
    static const std::string kNone;
    return m_pSourceFile ? m_pSourceFile->getString() : kNone;
}

void CXmlData::setSource(eng::String* file, unsigned long line) {
    m_pSourceFile = file;
    m_nSourceLine = line;
}

void CXmlData::copyAttributesTo(CXmlData* record) const {
    if (!record) return;
    copyOriginTo(record);
    for (const auto& entry : *m_pDictionary) {
        if (entry.integerKey) continue;
        // Section records fail this cast and are left out. Each text gets a new string, so later
        // edits to one record do not show in the other.
        if (auto* text = dynamic_cast<eng::String*>(entry.value.get()))
            record->setAttribute(eng::String::create(text->getString()), entry.textKey);
    }
}

namespace {

// Spelled out because std::isspace depends on the locale and is undefined for negative char
// values.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips blanks and an optional sign; returns whether the number is negative.
bool skipBlanksAndSign(std::string_view text, std::size_t& i) {
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    // One sign at most is consumed, so "--5" has no digit at the next position and reads 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    return negative;
}

// Magnitude of the leading digits at i, saturated at limit.
unsigned long long readDigits(std::string_view text, std::size_t i, unsigned long long limit) {
    unsigned long long value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        // Checking after each digit keeps value at or below limit before the next multiplication,
        // so even an endless row of digits cannot overflow 64 bits.
        if (value > limit) return limit;
    }
    return value;
}

}  // namespace

int CXmlData::toInt(std::string_view text) {
    std::size_t i = 0;
    bool negative = skipBlanksAndSign(text, i);
    // 2147483648 with a 32-bit int, the magnitude of INT_MIN, which is one more than INT_MAX.
    constexpr unsigned long long kMagnitudeLimit = static_cast<unsigned long long>(INT_MAX) + 1;
    unsigned long long magnitude = readDigits(text, i, kMagnitudeLimit);
    // INT_MIN is returned directly because its magnitude does not fit in an int to be negated.
    if (negative) return magnitude >= kMagnitudeLimit ? INT_MIN : -static_cast<int>(magnitude);
    return magnitude > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : static_cast<int>(magnitude);
}

unsigned int CXmlData::toUInt(std::string_view text) {
    std::size_t i = 0;
    if (skipBlanksAndSign(text, i)) return 0;
    return static_cast<unsigned int>(readDigits(text, i, UINT_MAX));
}

float CXmlData::toFloat(std::string_view text) {
    std::size_t i = 0;
    bool negative = skipBlanksAndSign(text, i);
    // The number starts after the sign, which is applied at the end.
    std::size_t start = i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    }
    // Digits on either side of the point suffice, so ".5" and "5." are numbers, but "." alone
    // reads 0.
    if (digits == 0) return 0.0f;
    std::size_t end = i;
    // An exponent counts only when digits follow it ("2e" is 2).
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // A separate index looks ahead, so end moves only once an exponent digit is found.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) ++j;
            end = j;
        }
    }
    // The span holds only digits, '.', 'e' and a sign, so strtod cannot wander into hex or words.
    std::string number(text.substr(start, end - start));
    double value = std::strtod(number.c_str(), nullptr);
    // "1e400" becomes infinite in strtod and "1e39" exceeds float; both are clamped before the
    // cast, which is undefined for finite values out of range.
    if (!std::isfinite(value) || value > FLT_MAX) value = FLT_MAX;
    return static_cast<float>(negative ? -value : value);
}
