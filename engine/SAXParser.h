#pragma once
// Event-driven XML reading over expat. The delegate gets each element's attributes as
// name/value pairs and each run of character data whole, however expat splits it.
// Entity declarations are refused, so a hostile file cannot expand itself.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class SAXDelegate {
  public:
    using Attributes = std::vector<std::pair<std::string_view, std::string_view>>;
    virtual ~SAXDelegate() = default;
    virtual void startElement(std::string_view name, const Attributes& attributes) = 0;
    virtual void endElement(std::string_view name) = 0;
    virtual void textHandler(std::string_view text) = 0;
};

class SAXParser {
  public:
    explicit SAXParser(SAXDelegate* delegate) : delegate_(delegate) {}

    // False for a missing file or malformed XML; events already delivered stay delivered.
    bool parseFile(const std::string& path);
    bool parseBuffer(std::string_view xml);

    // Why the last parse failed and where ("" after success); line numbers start at 1.
    const std::string& errorText() const { return errorText_; }
    unsigned long errorLine() const { return errorLine_; }
    // While a delegate callback runs: the line its element starts on (1 for the first); 0
    // outside a parse.
    unsigned long currentLine() const;

  private:
    SAXDelegate* delegate_;
    void* active_ = nullptr;  // the expat parser while a parse runs
    std::string errorText_;
    unsigned long errorLine_ = 0;
};

}  // namespace eng
