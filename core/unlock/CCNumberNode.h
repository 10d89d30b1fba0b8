#pragma once
// One digit key of the PIN keypad: its picture, a lit picture while pressed, and its digit.
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"

#include <string>

namespace eng {
class Texture2D;
class Touch;
}  // namespace eng

class CCNumberNode : public eng::Sprite {
  public:
    // The key from its picture (autoreleased); nullptr when it cannot be loaded.
    static CCNumberNode* create(const std::string& filename);
    ~CCNumberNode() override;

    void setCode(int code) { m_iCode = code; }
    int getCode() const { return m_iCode; }
    void setClickTextture(const std::string& filename);
    bool isSelected() const { return m_bSelected; }

    // Keys are hit-tested as a square of their picture's width.
    eng::Rect rect() const;
    bool contaionsTouchLocation(eng::Touch* touch) const;

    void onClick();
    void reset();

    eng::Texture2D* getClickTexture() const { return m_pClickTexture.get(); }
    eng::Texture2D* getNormalTexture() const { return m_pNormalTexture.get(); }

  protected:
    CCNumberNode() = default;

  private:
    void show(eng::Texture2D* texture);

    bool m_bSelected = false;
    int m_iCode = -1;
    eng::RefPtr<eng::Texture2D> m_pClickTexture;
    eng::RefPtr<eng::Texture2D> m_pNormalTexture;
};
