#pragma once
// The label side of the host's font-change command and of the theme's text decorations: both
// make their label through the label factory and keep it registered as "myText".
#include <string>
#include <vector>

namespace eng {
class Node;
}
class CLabelBase;

namespace CFontChange {

// The z-order and tag of a label the font-change command adds to the instance layer.
constexpr int kLabelZOrder = 1000;
constexpr int kLabelTag = 558;

// Updates the "myText" label in place when actionPath names its style (new text and size; its
// place, animation and registration stay), else replaces it with a new touchable label of that
// style at its place, or at the fractions (x, y) of the screen when there was none. fontSize is
// the size as the command gives it (a "0" already made 48). The new label goes onto layer (with
// nowhere to go it stays registered, not shown). Returns the label registered afterwards.
CLabelBase* changeFontInfo(const std::string& content, float fontSize, const std::string& fontName,
                           const std::string& actionPath, float x, float y, eng::Node* layer);
// The "myText" label's anchor centred and its position as fractions of the window; false when
// there is none.
bool myTextPosition(float& x, float& y);
// Renders the "myText" label's text image again (a lock-screen reload).
void updateMyText();
// Empties the label registry.
void removeMyText();

// A text decoration's label (autoreleased), not yet started, or nullptr.
CLabelBase* createDecorationLabel(const std::string& resourcePath, const std::string& src,
                                  const std::string& content, const std::string& fontName, float fontSize);
// The full paths of the packaged pictures createDecorationLabel(resourcePath, src, ...) loads,
// as the file utilities will find them then, for decoding ahead. A name the resource
// directory holds itself is left out: the label loads the theme's own file, not the packaged one.
std::vector<std::string> decorationLabelPictures(const std::string& resourcePath, const std::string& src);
// The decoration label, placed by the builder: started and registered as "myText".
void startAndRegister(CLabelBase* label);

}  // namespace CFontChange
