#pragma once
// The scene builder and, at the same time, the layer that shows the built theme. GeneralSence
// reads a theme root's "lwp.xml" (with its DIY additions) and lets the builders turn its
// sections into three node lists — backgrounds, effects, decorations; BuildSence then puts
// them on the layer in a fixed order and, for the lock screen, adds the controls of the lock
// type. On stage it hands touches and frame steps to the touch-effect manager.
//
// The builders live in separate sources by concern: backgrounds and sprites here
// (COrinSence.cpp, COrinSenceBackgrounds.cpp, COrinSenceSprites.cpp), modifier actions in
// CModifierActionBuilder, effects in COrinSenceEffects.cpp, decorations in
// COrinSenceDecorations.cpp, the touch effect in COrinSenceTouchEffects.cpp; the lock controls
// are placed by core/unlock/ and core/widgets/.
#include "core/theme/CLockerXml.h"
#include "core/widgets/CSpriteNames.h"

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Layer.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class FiniteTimeAction;
class Node;
class ParticleSystemQuad;
class Texture2D;
class Touch;
}  // namespace eng

class CBackgroundInfo;
class CDecorationInfo;
class CEffectInfo;
class CEffectXml;
class CXmlData;
class CModifierXml;
class CQMSprite;
class CResourceImageInfo;
class CSpriteXml;

class COrinSence : public eng::Layer {
  public:
    enum SceneType { kSceneTypeWallpaper = 0, kSceneTypeLockScreen = 1 };

    // Constructed and initialised as a layer (autoreleased); nullptr when init fails.
    static COrinSence* create();
    ~COrinSence() override;

    // Loads the root file and builds the three lists; false (and a log line) when the path is
    // empty or the file cannot be loaded.
    bool GeneralSence(const std::string& lockerXmlPath, const std::string& themeRoot);
    // Puts the lists on the layer (and the lock controls for the lock screen); returns this.
    COrinSence* BuildSence(int sceneType, int lockType);

    // Both steps for a theme root: the layer (autoreleased) or nullptr when the root file
    // cannot be loaded. The host's scene factories call this.
    static COrinSence* buildThemeLayer(const std::string& lockerXmlPath, const std::string& themeRoot,
                                       int sceneType, int lockType);

    // --- class-wide state --------------------------------------------------------------------
    // The wallpaper scene's layer; holds one reference until the layer leaves the stage for good
    // (a scene pushed over it only covers it).
    static eng::Layer* getInstanceLayer();
    static void setInstanceLayer(eng::Layer* layer);
    // Decoration sprites by name, and composite parts by name (QMMultiSprite::collection), of
    // the active builder: the one made or put on stage last that is still alive (CSpriteNames).
    // Each builder owns its names, so they go with its scene. With no builder alive both are
    // empty.
    static eng::Dictionary* getDecorationObjects();
    static eng::Dictionary* getCompositeParts();
    // This builder's own names, whether or not it is the active one.
    eng::Dictionary* ownDecorationObjects() const { return m_names.decorations(); }
    eng::Dictionary* ownCompositeParts() const { return m_names.compositeParts(); }
    // Lock type of the last lock-screen build (kept where the PIN layer reads it, CLockType).
    static int& s_IntLockType;

    // --- lock controls (placed by the unlock and widget folders, UnlockControls, ClockLayer) ---
    void addQuelmUnlockLayer();
    void addClockLayer();
    void addLinkUnlockLayer();
    void addNumberUnlockLayer();
    void addOrdinaryUnlockLayer();

    // --- builders ------------------------------------------------------------------------------
    bool GeneralBakcgrounds(CBackgroundInfo* section);
    bool GeneralEffects(CEffectInfo* section);
    bool GeneralDecorations(CDecorationInfo* section);
    bool BuildSpites(const std::string& spriteFile, float x, float y, const std::string& name,
                     const std::string& spriteDirectory, float designWidth, float designHeight);
    eng::Node* createSpriteFromImageInfo(CResourceImageInfo* record, const std::string& spriteDirectory,
                                         float designWidth, float designHeight);
    void papserClickEvent(CSpriteXml* description, CQMSprite* sprite, const std::string& spriteDirectory,
                          int columns, eng::Texture2D* grid, float cellWidth, float cellHeight,
                          float designWidth, float designHeight);

    // --- modifier actions (forwarded to CModifierActionBuilder) -------------------------------
    eng::FiniteTimeAction* creatModifierFromXmlPath(const std::string& path, eng::Node* target,
                                                    float designWidth, float designHeight);
    eng::Array* GeneralOutActions(CModifierXml* tree, eng::Node* target, float designWidth,
                                  float designHeight);
    bool GeneralModifier(const std::string& path, CQMSprite* sprite, eng::FiniteTimeAction* frameAction,
                         float designWidth, float designHeight);
    void onCallbackSetAnchorPoint(eng::Array* arguments);

    static int FindOutTheMaxValue(int a, int b, int c, int d);
    static int FindOutTheMinValue(int a, int b, int c, int d);

    // --- what the builders made ------------------------------------------------------------------
    // A build hands its builders pictures sized from their headers and uploads the pixels at its
    // end. Where a builder decides what a picture that cannot be loaded costs (a picture left out
    // of a sequence, an effect not built), it says here what to leave out should this picture
    // turn out not to decode after all. Nothing is kept for a picture decoded already.
    void whenPictureFails(eng::Texture2D* picture, std::function<void()> leaveOut);
    // After the build's uploads: does what was said for each picture that did not decode, then
    // leaves out every other sprite showing one (and its names), as if its builder had failed,
    // instead of something transparent.
    void leaveOutUndecodedPictures(const std::vector<eng::RefPtr<eng::Texture2D>>& failed);
    eng::Array* getBackgrounds() const { return m_pBackgrounds.get(); }
    eng::Array* getEffects() const { return m_pEffects.get(); }
    eng::Array* getDecorations() const { return m_pDecorations.get(); }
    CLockerXml* getLockerXml() const { return m_pLockerXml.get(); }
    const std::string& getThemeRoot() const { return m_themeRoot; }
    // Makes dir the only extra search path of the file utilities (sprite and effect builds).
    static void useSearchDirectory(const std::string& dir);

    // --- particle effects and decorations (COrinSenceEffects.cpp, COrinSenceDecorations.cpp) ---
    // An effect directory's effect file as a quad particle system, appended to the decorations
    // or the effects; false when the file or its particle picture cannot be loaded.
    bool BuildEffects(const std::string& effectFile, bool intoDecorations);
    void initEmitterPosition(eng::ParticleSystemQuad* system, const std::string& pCenterX,
                             const std::string& pCenterY, CEffectXml* file);
    void initInitializer(CEffectXml* file, eng::ParticleSystemQuad* system, const std::string& width,
                         const std::string& height);
    void initModifier(CEffectXml* file, eng::ParticleSystemQuad* system, const std::string& width,
                      const std::string& height);
    // A ".plist" item of the effects or decorations section: appended to target, or made the
    // touch particle when its "globalEffect" is "Particle".
    bool BuildDefinitionFileEffect(CXmlData* item, eng::Array* target);
    bool BuildDecorationSprite(CXmlData* item);
    bool BuildDecorationEffect(CXmlData* item);
    bool BuildDecorationText(CXmlData* item);

    // --- text decorations (COrinSenceDecorationText.cpp, where the label subsystem plugs in) ---
    struct DecorationText {
        std::string resourcePath;  // "%s/%s": theme root, the item's relation segment
        std::string src;           // the label style's name
        std::string content;
        std::string fontName;
        float fontSize = 0;
    };
    // The label of a text item (autoreleased), or nullptr.
    static eng::Node* createDecorationLabel(const DecorationText& text);
    // Registers the placed label as "myText", replacing an earlier one; a label of the label
    // factory starts its animation here, at its resting place.
    static void registerQuelmText(eng::Node* label);
    static eng::Node* getQuelmText();
    using DecorationLabelFactory = std::function<eng::Node*(const DecorationText&)>;
    // Until the label factory exists: what makes the labels (empty: none).
    static void setDecorationLabelFactory(DecorationLabelFactory factory);

    // Particle alpha values that carry over between the effects of one builder.
    float m_fParticleAlphaMean = 1.0f;
    float m_fParticleAlphaSpread = 0.0f;
    float m_fParticleFromAlpha = 1.0f;
    float m_fParticleToAlpha = 1.0f;

    // --- touch effect (COrinSenceTouchEffects.cpp) ---------------------------------------------
    // Whether the touch-effect manager has a current effect, and whether it is the ripple.
    static bool hasTouchEffect();
    static bool isRippleTouchEffect();
    // BuildSence step 2: the ripple surface (with the first background's texture when that is
    // a tag-1 picture), and step 5: the touch particle, stopped.
    void addRippleTouchEffect(eng::Node* firstBackground);
    void addParticleTouchEffect();
    // A cycling background shows a new picture: the ripple surface takes its texture.
    static void onBackgroundTextureShown(eng::Texture2D* texture);
    static void updateTouchEffect(float dt);
    static bool touchEffectBegan(eng::Touch* touch);
    static void touchEffectMoved(eng::Touch* touch);
    static void touchEffectEnded(eng::Touch* touch);

    // --- layer behaviour -----------------------------------------------------------------------
    void update(float dt) override;
    bool isUpdateIdle() const override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;

  protected:
    COrinSence();
    bool init() override;

  private:
    // Whether this layer's scene only leaves the stage under a pushed scene and stays stacked.
    bool isCoveredOnTheSceneStack() const;
    // Releases the touch-effect manager when its effect is on this layer, which is going away.
    void releaseTouchEffectOfThisLayer();
    // Drops the "myText" registration when it is a label of this layer, which is going away.
    void releaseQuelmTextOfThisLayer();

    // What this builder's sprites are named by; the taps of the scene on stage look here.
    CSpriteNames m_names;
    eng::RefPtr<eng::Array> m_pEffects;
    eng::RefPtr<eng::Array> m_pBackgrounds;
    eng::RefPtr<eng::Array> m_pDecorations;
    eng::RefPtr<CLockerXml> m_pLockerXml;
    std::vector<std::pair<eng::RefPtr<eng::Texture2D>, std::function<void()>>> m_whenPictureFails;
    std::string m_themeRoot;
    int m_iSceneType = kSceneTypeWallpaper;
};
