#pragma once
// Builds the label class of a style with its mask picture and timing. One shared instance;
// the decoration builder sets the resource path (the theme directory holding the item) before
// each label, and that path becomes a search path of the file utilities.
#include "engine/base/Ref.h"
#include "engine/platform/Fonts.h"

#include <string>
#include <vector>

class CLabelBase;

class CLabelFactory : public eng::Ref {
  public:
    static CLabelFactory* shareLabelFactory();

    // A null path is ignored.
    void setResourcePath(const char* path);
    const std::string& getResourcePath() const { return resourcePath; }

    // The label of the style (autoreleased), its font size scaled for the screen and its wrap
    // width worked out; nullptr for a null text or font name, a type above 14 or a label that
    // cannot be made.
    CLabelBase* createLabel(int type, const char* text, bool touchable, eng::TextHAlignment alignment,
                            const char* fontName, float fontSize);

    // What the factory gives each style: mask picture ("" for none) and interval (0: the
    // label's own). Indexed by label type 0 to 14.
    struct Row {
        int labelType;
        const char* mask;
        float interval;
    };
    static const Row& row(int type);
    // The packaged pictures a label of the type loads as it is made, by the names it asks for
    // them: its mask, or the mask of the label it holds; none for a type without a mask.
    static std::vector<const char*> maskPictures(int type);

  private:
    CLabelFactory() = default;
    std::string resourcePath;
};
