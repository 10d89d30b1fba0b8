#pragma once
// The PIN keypad's code indicator: one picture for each count of entered digits (0 to 4), and
// a shake after a wrong PIN that ends where it began, showing no digits.
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"

#include <string>

namespace eng {
class Action;
class Texture2D;
}  // namespace eng

class CCCodeHintNode : public eng::Sprite {
  public:
    static constexpr int kPictureCount = 5;
    static constexpr float kShakeStepSeconds = 0.1f;

    // Shows the first picture (no digits); the other four are loaded through the texture cache.
    // nullptr (autoreleased otherwise) when the first cannot be loaded.
    static CCCodeHintNode* create(const std::string& none, const std::string& one, const std::string& two,
                                  const std::string& three, const std::string& four);
    ~CCCodeHintNode() override;

    // For n = 0 … 4 shows picture n; any other n changes nothing.
    void updateTextureByCodeLen(int n);
    void onError();
    void reset();

    eng::Texture2D* getCodeTexture(int n) const;
    eng::Action* getShakeAction() const { return m_pShakeAction.get(); }

  protected:
    CCCodeHintNode() = default;

  private:
    eng::RefPtr<eng::Action> m_pShakeAction;
    eng::RefPtr<eng::Texture2D> m_pTextures[kPictureCount];
};
