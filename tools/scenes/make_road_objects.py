#!/usr/bin/env python3
"""Writes the road-object templates assets/Prefabs/Road/*.json: standing and sliding balls, the
ball row, colour and white gates, gold, mystery box, the collected-ball burst and the collector.
Each template's root carries its component and a box collider (the collector meets that one);
the children are the ones the components look up by name, with the tagged trigger colliders that
the ball judges. The looks come from the run-scene materials (tools/art/make_art.py).

Run from anywhere: python3 tools/scenes/make_road_objects.py
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def obj(name, components=(), children=(), active=True, tag=None, position=None, rotation=None, scale=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    t = {}
    if position is not None:
        t["position"] = position
    if rotation is not None:
        t["rotation"] = rotation
    if scale is not None:
        t["scale"] = scale
    if t:
        o["transform"] = t
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def box(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "size": list(size), "center": list(center), "isTrigger": True}


def mesh(kind, material, **shape):
    return [dict({"type": "MeshFilter", "mesh": kind}, **shape), {"type": "MeshRenderer", "material": material}]


def particles(name, color, count, lifetime=0.6, speed=5, size=0.4, material="Materials/Particles/Spark", children=()):
    return obj(name, [{"type": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.3,
                       "lifetime": [lifetime, lifetime], "speed": [speed * 0.6, speed], "size": [size * 0.7, size],
                       "color": color, "material": material, "bursts": [[0, count]], "shape": "Sphere",
                       "radius": 0.3}], children)


def time_label():
    # The song time of the object, shown over it by builds that show times on the road.
    return obj("TimeAppear", [{"type": "TextMesh", "text": "", "fontSize": 64, "characterSize": 1.2, "bold": True,
                               "outline": [0.04, 0.04, 0.14, 1], "outlineWidth": 6}], active=False, position=[0, 3, 0])


def arrow():
    return obj("Arrow", mesh("Quad", "Materials/Items/Arrow", size=[1.4, 1.4]), active=False, position=[0, 4, 0])


def shadow(position):
    return obj("Shadow", mesh("Quad", "Materials/Ball/Shadow", size=[1.8, 1.8]), position=position, rotation=[90, 0, 0])


def single_ball(component, tracker_tag):
    # The ball itself is made from the scene's ball template by the component.
    return obj(component, [box([1, 1, 1]), {"type": component}], [
        arrow(),
        shadow([0, 0.12, -1.35]),
        # Met just after the ball's lane is passed, across the whole road.
        obj("MissTracker", [box([12, 4, 0.5])], tag=tracker_tag, position=[0, 1, 2]),
        time_label(),
    ])


def templates():
    return {
        "StaticBall": single_ball("StaticBall", "MissStaticTracker"),
        "MoveBall": single_ball("MoveBall", "MissMoveTracker"),
        "ColorTrap": obj("ColorTrap", [box([1, 1, 1]), {"type": "ColorBallTrap"}], [
            obj("Body", [], [arrow()], position=[0, 1, 0]),
            time_label(),
        ]),
        "ColorGate": obj("ColorGate", [box([12, 8, 1]), {"type": "ColorGate"}], [
            obj("Body", mesh("Box", "Materials/Gate/ColorGate", size=[12, 6, 0.4]), position=[0, 3, 0]),
            time_label(),
        ]),
        "WhiteGate": obj("WhiteGate", [box([12, 8, 1]), {"type": "WhiteGate"}], [
            obj("Body", mesh("Box", "Materials/Gate/WhiteGate", size=[12, 6, 0.4]), position=[0, 3, 0]),
            time_label(),
        ]),
        "GoldItem": obj("GoldItem", [box([1, 1, 1]), {"type": "GoldItem"}], [
            # Child 0 is the pickup.
            obj("Gold", [box([2, 2, 2])] + mesh("Box", "Materials/Items/Gold", size=[1.2, 1.2, 0.3]),
                tag="Gold", position=[0, 2, 0]),
            arrow(),
            particles("Explore", [1, 0.85, 0.2, 1], 12),
            time_label(),
        ]),
        "MisteryBox": obj("MisteryBox", [box([1, 1, 1]), {"type": "MisteryBox"}], [
            obj("Box", mesh("Box", "Materials/Items/MysteryBox", size=[1.6, 1.6, 1.6]), position=[0, 1, 0]),
            obj("Mistery", [box([4, 4, 2])], tag="Mistery", position=[0, 1.5, 0]),
            particles("Explore", [1, 1, 1, 1], 20),
            time_label(),
        ]),
        "BallExplore": obj("BallExplore", [box([1, 1, 1]), {"type": "BallExplore"}], [
            particles("Explore", [1, 1, 1, 1], 10, children=[
                particles("Beam", [1, 1, 1, 1], 4, 0.5, 8, 0.5, "Materials/Particles/Beam"),
                particles("Dust", [1, 1, 1, 1], 16, 0.8, 3, 0.25, "Materials/Particles/Dust"),
                particles("InnerRing", [1, 1, 1, 1], 1, 0.4, 0, 2.0, "Materials/Particles/Ring"),
                particles("GrowRing", [1, 1, 1, 1], 1, 0.6, 0, 3.0, "Materials/Particles/Ring"),
            ]),
        ]),
        # Rides behind the ball under the runner; a swept sensor, so no passed object slips by.
        "Collector": obj("Collector", [dict(box([30, 16, 2]), sensor=True), {"type": "Collector"}],
                         position=[0, 1, -12]),
    }


def main():
    folder = os.path.join(ROOT, "assets", "Prefabs", "Road")
    os.makedirs(folder, exist_ok=True)
    for name, root in templates().items():
        with open(os.path.join(folder, name + ".json"), "w") as f:
            json.dump(root, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
