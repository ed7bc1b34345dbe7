/*
 * Fills the given registry with the interface component types, each bound to the string that names
 * it, and adds one object key whose handler runs on an object and its prefab node.
 */
#include "platform/ui/RegisterUIComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VerticalLayoutGroup.h"

void RegisterUIComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>("Canvas");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<Image>("Image");
    registry.Register<RawImage>("RawImage");
    registry.Register<Text>("Text");
    registry.Register<Button>("Button");
    registry.Register<Toggle>("Toggle");
    registry.Register<ScrollRect>("ScrollRect");
    registry.Register<Mask>("Mask");
    registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    registry.Register<GridLayoutGroup>("GridLayoutGroup");
    registry.Register<Animator>("Animator");
    registry.Register<TextMesh>("TextMesh");
    // A rectangle is loaded through an object key instead of a registered component type: the
    // handler fetches the object's RectTransform and lets it read the node. The resolver stays
    // unnamed because LoadRect needs only the node.
    registry.RegisterObjectKey("rect", [](GameObject& object, const PrefabNode& node, Resolver&) {
        RectTransform::Of(object).LoadRect(node);
    });
}
