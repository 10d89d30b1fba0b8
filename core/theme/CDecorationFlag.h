#pragma once
// The decoration kind of a decoration item, so readers of the decoration list know which
// record class an item is without asking the class itself.
class CXmlData;

inline constexpr int kDecorationSprite = 0;
inline constexpr int kDecorationEffect = 1;
inline constexpr int kDecorationText = 2;

class CDecorationFlag {
  public:
    explicit CDecorationFlag(int kind) : m_nDecorationKind(kind) {}

    int getDecorationKind() const { return m_nDecorationKind; }
    // The kind of a record from a decoration list, or -1 when it is no decoration item.
    static int decorationKindOf(const CXmlData* record);

  private:
    int m_nDecorationKind;
};
