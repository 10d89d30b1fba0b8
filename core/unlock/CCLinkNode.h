#pragma once
// One dot of the pattern unlock's 3 × 3 grid. It shows one of three pictures through the same
// 143 × 143 rectangle — normal, lit while the finger has entered it, error after a wrong
// attempt — and carries its code (0-8 in reading order from the top-left).
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"

#include <string>

namespace eng {
class Texture2D;
class Touch;
}  // namespace eng

class CCLinkNode : public eng::Sprite {
  public:
    // A dot showing rect of texture (autoreleased); nullptr without a texture.
    static CCLinkNode* createWithTexture(eng::Texture2D* texture, const eng::Rect& rect);
    ~CCLinkNode() override;

    void setClickTextture(const std::string& filename);
    void setErroTextture(const std::string& filename);
    void setCode(int code) { m_iCode = code; }
    int getCode() const { return m_iCode; }
    bool isSelected() const { return m_bSelected; }

    // A square of the content width from the node's origin.
    eng::Rect rect() const;
    bool contaionsTouchLocation(eng::Touch* touch) const;

    void onClick();
    void reset();
    void onError();
    // The dot's centre in world space (the layer's scale applied to the half size).
    eng::Vec2 getCenterPoint() const;

    eng::Texture2D* getClickTexture() const { return m_pClickTexture.get(); }
    eng::Texture2D* getNormalTexture() const { return m_pNormalTexture.get(); }
    eng::Texture2D* getErrorTexture() const { return m_pErrorTexture.get(); }

  protected:
    CCLinkNode() = default;

  private:
    // Shows texture through the rectangle the dot was made with.
    void show(eng::Texture2D* texture);

    bool m_bSelected = false;
    int m_iCode = -1;
    eng::RefPtr<eng::Texture2D> m_pClickTexture;
    eng::RefPtr<eng::Texture2D> m_pNormalTexture;
    eng::RefPtr<eng::Texture2D> m_pErrorTexture;
};
