#pragma once
// The 2-D scene layer: include this one header.
//
// Usage
//   auto scene = Scene::sceneWithSize({640, 400});           // y up, origin bottom left
//   auto sprite = SpriteNode::spriteNodeWithImageNamed("starglow");   // Bundle resource
//   sprite->setPosition(100, 50);                            // centre (anchor 0.5, 0.5)
//   sprite->setZRotation(M_PI / 4);                          // counter-clockwise
//   sprite->setXScale(-1);                                   // mirrored
//   scene->addChild(sprite);
//   sprite->runAction(SceneAction::sequence({SceneAction::fadeOutWithDuration(0.3),
//                                            SceneAction::removeFromParent()}),
//                     [] { /* done */ });
//   scene->tick(1.0 / 30);                                   // tests step time themselves
//   QImage image = scene->renderToImage();                   // or SceneView shows it live
//
// Subclass SceneNode (or a kind) for app nodes: override touchesBegan/Moved/Ended/Cancelled
// and turn setUserInteractionEnabled(true) to receive touches; call another node's handlers to
// forward a touch. Subclass Scene and override update(currentTime) for the per-frame update.
// node->kind() tells the platform kind; SceneNode::isExactly<KXSomething>(node) tests an exact
// class. Make nodes with std::make_shared (or the static factories).
//
// Drawing order: the sum of z positions up the tree, ties in tree order (see ARCHITECTURE.md).
#include "scene/CropNode.h"
#include "scene/EffectNode.h"
#include "scene/EmitterNode.h"
#include "scene/LabelNode.h"
#include "scene/Scene.h"
#include "scene/SceneAction.h"
#include "scene/SceneAudio.h"
#include "scene/SceneFonts.h"
#include "scene/SceneNode.h"
#include "scene/SceneTexture.h"
#include "scene/SceneTouch.h"
#include "scene/ShapeNode.h"
#include "scene/SpriteNode.h"
#include "scene/TextSpriteNode.h"
