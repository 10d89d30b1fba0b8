#include "core/support/CJsonParser.h"

#include "core/support/CJsonArrayItem.h"
#include "core/support/detail/JsonMember.h"

CJsonParser::CJsonParser() : m_document(std::make_unique<rapidjson::Document>()) {}

CJsonParser::~CJsonParser() = default;

CJsonParser* CJsonParser::create(const char* text) {
    if (text == nullptr || text[0] == '\0') return nullptr;
    auto* parser = new CJsonParser();
    if (!parser->parser(text)) {
        // Drops the reference that new gave; only a parser that succeeded goes to the autorelease
        // pool.
        parser->release();
        return nullptr;
    }
    parser->autorelease();
    return parser;
}

bool CJsonParser::parser(const char* text) {
    // A failed parse leaves no members behind, not those of an earlier text.
    m_document->SetNull();
    if (text == nullptr || text[0] == '\0') return false;
    // Iterative parsing accepts exactly the same texts but keeps deeply nested input from
    // exhausting the stack.
    m_document->Parse<rapidjson::kParseIterativeFlag>(text);
    if (m_document->HasParseError()) {
        m_document->SetNull();
        return false;
    }
    // A bare scalar is not a document for this reader.
    if (!m_document->IsObject() && !m_document->IsArray()) {
        m_document->SetNull();
        return false;
    }
    return true;
}

int CJsonParser::getItemIntValue(const char* name, int defaultValue) const {
    return jsondetail::intValue(*m_document, name, defaultValue);
}

double CJsonParser::getItemFloatValue(const char* name, double defaultValue) const {
    return jsondetail::floatValue(*m_document, name, defaultValue);
}

const char* CJsonParser::getItemStringValue(const char* name) const {
    return jsondetail::stringValue(*m_document, name);
}

bool CJsonParser::getItemBoolvalue(const char* name, bool defaultValue) const {
    return jsondetail::boolValue(*m_document, name, defaultValue);
}

int CJsonParser::getArrayItemCount(const char* name) const {
    const rapidjson::Value* array = jsondetail::arrayMember(*m_document, name);
    return array ? static_cast<int>(array->Size()) : 0;
}

CJsonArrayItem* CJsonParser::getSubItemFromArray(const char* name, int index) {
    const rapidjson::Value* array = jsondetail::arrayMember(*m_document, name);
    if (array == nullptr || index < 0 || static_cast<rapidjson::SizeType>(index) >= array->Size())
        return nullptr;
    return CJsonArrayItem::create(this, &(*array)[static_cast<rapidjson::SizeType>(index)]);
}
