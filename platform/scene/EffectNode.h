#pragma once
// Draws its children through an offscreen image, optionally filtered. The one filter is the
// colour-controls saturation (0 grey … 1 unchanged). With effects off, or with no filter, the
// children draw directly (no cost). A rasterised node is drawn as one picture: its subtree is
// stacked by itself and lands at the node's own depth, so the z positions inside it never reach
// between other nodes (it goes through an offscreen image only when filtered or translucent). The
// drawing is always current.
#include "scene/SceneNode.h"

#include <optional>

class EffectNode;
using EffectNodePtr = std::shared_ptr<EffectNode>;

struct SceneColorControlsFilter {
    double saturation = 1.0;
    double brightness = 0.0; // added to each channel (−1 … 1)
    double contrast = 1.0;   // around mid grey
};

class EffectNode : public SceneNode {
  public:
    EffectNode();
    static EffectNodePtr effectNode() { return std::make_shared<EffectNode>(); }

    bool shouldEnableEffects() const { return m_enabled; }
    void setShouldEnableEffects(bool enabled);
    bool shouldRasterize() const { return m_rasterize; }
    void setShouldRasterize(bool rasterize);
    std::optional<SceneColorControlsFilter> filter() const { return m_filter; }
    void setFilter(std::optional<SceneColorControlsFilter> filter);
    SceneBlendMode blendMode() const { return m_blendMode; }
    void setBlendMode(SceneBlendMode mode);

    bool drawsSubtreeAsGroup() const override { return filtering() || m_rasterize; }
    // Effects on and a filter set.
    bool filtering() const { return m_enabled && m_filter.has_value(); }
    // Applies the filter to an image in place (premultiplied ARGB).
    static void applyFilter(QImage& image, const SceneColorControlsFilter& filter);

  protected:
    explicit EffectNode(Kind kind);

  private:
    bool m_enabled = false;
    bool m_rasterize = false;
    std::optional<SceneColorControlsFilter> m_filter;
    SceneBlendMode m_blendMode = SceneBlendMode::Alpha;
};
