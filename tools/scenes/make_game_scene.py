#!/usr/bin/env python3
"""Writes the game scene file assets/Scenes/2.Game.json: the three road splines, the road builder
and its templates, the runner with the ball and the camera rig, the song loader, the end gate, and
the run's canvas (progress bar with three star marks, score and praise labels, pickup counters,
play button, tutorial and touch-tip overlays, round banner, white and black fades, result screen).

Run from anywhere: python3 tools/scenes/make_game_scene.py
The run controller finds every interface object through the references below; the textures and
materials named here come from tools/art.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import ROOT, WHITE, image, obj, rect, text, write  # noqa: E402,F401
# The rim round texts that stand over the 3D scene, so that they read on the sky, the road and its
# white edges alike.
RIM = [0.04, 0.04, 0.14, 0.92]
# The rim of the labels on the green buttons.
BUTTON_RIM = [0.05, 0.3, 0.1, 1]
# The palette the tutorial's picture shows (the run's own comes from the game settings).
PURPLE, YELLOW, PINK = [0.553, 0.075, 0.98, 1], [0.96, 0.875, 0.06, 1], [0.965, 0.196, 0.498, 1]
# The road builder's template fields and the road-object templates they name
# (tools/scenes/make_road_objects.py writes those).
ROAD_OBJECTS = {
    "goldItemPrefab": "GoldItem", "colorGatePrefab": "ColorGate", "whiteGatePrefab": "WhiteGate",
    "colorTrapPrefab": "ColorTrap", "staticBallTrapPrefab": "StaticBall", "moveBallTrapPrefab": "MoveBall",
    "misteryBoxPrefab": "MisteryBox", "ballExplorePrefab": "BallExplore",
}


def particles(name, color, count=12, active=True, position=None):
    o = obj(name, [{"type": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.3,
                    "lifetime": [0.5, 0.5], "speed": [6, 6], "size": [0.4, 0.4], "color": color, "material": "Materials/Particles/Spark",
                    "bursts": [[0, count]], "shape": "Sphere", "radius": 0.3}], active=active)
    if position:
        o["transform"] = {"position": position}
    return o


def counter_bar(name, sprite, y):
    return obj(name, [image("ui/bg_pill", sliced=True)], [
        obj("Icon", [image(sprite)], rect=rect([70, 70], [-58, 0])),
        obj("Value", [text("0", 52, outline=RIM, bold=True)], rect=rect([120, 70], [42, 0])),
    ], rect=rect([230, 92], [-145, y], [1, 1]))


def tutorial_picture():
    """The first-play tutorial as one of the game's windows: the light panel, a coloured title band
    with the message, and a row of balls that shows which ones to hit. Its canvas group fades it
    with everything on it."""
    balls = []
    for k, (colour, badge) in enumerate([(PURPLE, "ui/btn_close"), (YELLOW, "ui/icon_check"), (PINK, "ui/btn_close")]):
        balls.append(obj("Ball%d" % k, [image("ui/icon_ball", colour)], [
            obj("Badge", [image(badge)], rect=rect([72, 72], [52, -52])),
        ], rect=rect([150, 150], [(k - 1) * 230, 0])))
    return obj("Picture", [image("ui/bg_popup", [1, 1, 1, 0], sliced=True), {"type": "CanvasGroup", "alpha": 0}], [
        obj("Title", [image("ui/rounded_rect", [0.42, 0.25, 0.82, 1], sliced=True)], [
            obj("Label", [text("Hit only the balls of your color", 50, outline=[0.2, 0.08, 0.42, 1], bold=True, fit=30)],
                rect=rect([740, 130])),
        ], rect=rect([800, 150], [0, 185])),
        obj("Balls", [], balls, rect=rect([760, 200], [0, -70])),
    ], rect=rect([860, 560], [0, 290]))


def canvas():
    progress = obj("ProgressBar", [image("ui/rounded_rect", [0.04, 0.04, 0.14, 0.6], sliced=True)], [
        obj("fill", [image("ui/rounded_rect", [1, 1, 1, 0.9], fillAmount=0)], rect=rect(stretch=True)),
        obj("stars", [], [
            obj(str(k), [image("ui/icon_star")], rect=rect([56, 56], [x, 0], [f, 0.5]))
            for k, (x, f) in enumerate([(0, 1 / 3), (0, 2 / 3), (-28, 1.0)])
        ], rect=rect(stretch=True)),
    ], rect=rect([760, 28], [0, -110], [0.5, 1]))
    return obj("Canvas", [{"type": "Canvas", "sortOrder": 0}], [
        progress,
        obj("Score", [text("0", 96, outline=RIM, bold=True)], rect=rect([600, 120], [0, -210], [0.5, 1])),
        obj("ScoreStatus", [text("", 84, outline=RIM, bold=True)], rect=rect([800, 130], [0, 500])),
        counter_bar("GoldBar", "ui/icon_gold", -330),
        counter_bar("MisteryBar", "ui/icon_mistery", -435),
        counter_bar("NoteBar", "ui/icon_check", -540),
        # Below the ball (which stands about 300 units under the centre), never over it.
        obj("BtnPlay", [image("ui/btn_green", raycastTarget=False, sliced=True)], [
            obj("Label", [text("Tap to play", 66, outline=BUTTON_RIM, bold=True, fit=36)], rect=rect([-70, -20], stretch=True)),
        ], active=False, rect=rect([580, 150], [0, -600])),
        obj("SubTutorial", [text("Hold and drag to steer the ball", 50, outline=RIM, bold=True, fit=30)], active=False,
            rect=rect([960, 90], [0, -745])),
        obj("TryTip", [text("Try play: get 3 stars to unlock this song!", 44, outline=RIM, bold=True, fit=28)], active=False,
            rect=rect([960, 80], [0, -845])),
        obj("Tutorial", [image(None, [0, 0, 0, 0])], [
            tutorial_picture(),
            obj("BtnGo", [image("ui/btn_green", [1, 1, 1, 0], sliced=True), {"type": "CanvasGroup", "alpha": 0},
                          {"type": "Button"}], [
                obj("Label", [text("Go!", 70, outline=BUTTON_RIM, bold=True, fit=36)], rect=rect([-60, -20], stretch=True)),
            ], rect=rect([380, 150], [0, -90])),
        ], active=False, rect=rect(stretch=True)),
        obj("TouchTip", [image(None, [0, 0, 0, 0])], [
            obj("Label", [text("Keep your finger on the screen to keep rolling", 56, outline=RIM, bold=True, fit=32)],
                rect=rect([960, 200])),
        ], active=False, rect=rect(stretch=True)),
        obj("EndlessMode", [image("ui/rounded_rect", [0.04, 0.04, 0.14, 0.8], sliced=True)], [
            obj("Label", [text("", 64, outline=RIM, bold=True)], rect=rect(stretch=True)),
        ], active=False, rect=rect([900, 160], [0, 300])),
        obj("EndGameEffect1", [image("ui/icon_star", [1, 0.9, 0.3, 1])], active=False, rect=rect([200, 200], [-300, 200])),
        obj("EndGameEffect2", [image("ui/icon_star", [1, 0.9, 0.3, 1])], active=False, rect=rect([200, 200], [300, 200])),
        obj("BtnNextAction", [image("ui/btn_green"), {"type": "Button"}], active=False, rect=rect([300, 120], [0, -800])),
        obj("FadeWhite", [image(None, [1, 1, 1, 0], raycastTarget=False)], active=False, rect=rect(stretch=True)),
        obj("FadeBlack", [image(None, [0, 0, 0, 0], raycastTarget=False)], active=False, rect=rect(stretch=True)),
        # The black cover of an endless round's change.
        obj("RoundSupport", [image(None, [0, 0, 0, 0], raycastTarget=False)], active=False, rect=rect(stretch=True)),
        obj("EndGame", prefab="Prefabs/UI/EndGame"),
        obj("MisteryBoxReward", prefab="Prefabs/UI/MisteryBoxReward"),
    ], rect=rect(stretch=True))


def ball():
    return obj("BallController", [
        {"type": "BoxCollider", "size": [1.4, 1.4, 1.4], "sensor": True},
        {"type": "BallController"},
    ], [
        obj("UVFake"),
        obj("Shadow", [{"type": "MeshFilter", "mesh": "Quad", "size": [1.6, 1.6]},
                       {"type": "MeshRenderer", "material": "Materials/Ball/Shadow"}],
            transform={"position": [0, -0.95, 0], "rotation": [90, 0, 0]}),
        obj("Trail", [{"type": "TrailRenderer", "time": 0.3, "startWidth": 1.0, "endWidth": 0.0,
                       "material": "Materials/Ball/Trail"}]),
        particles("Die", [1, 1, 1, 1], 30),
        obj("Earn", [{"type": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.3,
                      "lifetime": [0.4, 0.4], "speed": [5, 5], "size": [0.35, 0.35], "material": "Materials/Particles/Spark",
                      "bursts": [[0, 10]]}], [
            particles("0", WHITE, 6),
            obj("1", [{"type": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.3,
                       "lifetime": [0.3, 0.3], "speed": [3, 3], "size": [0.3, 0.3], "material": "Materials/Particles/Spark"}],
                [particles("0", WHITE, 4), particles("1", WHITE, 4)]),
        ]),
        particles("Hit", [1, 1, 1, 0.8], 8),
        particles("EarnGold", [1, 0.85, 0.2, 1], 10),
        # The "+N" over the ball: it stands on its point (anchored low), so that it rises above the ball
        # rather than across it, and its rim reads on the road's white edges.
        obj("Score", [{"type": "TextMesh", "text": "", "fontSize": 96, "characterSize": 1.3, "bold": True,
                       "outline": [0.04, 0.04, 0.14, 1], "outlineWidth": 9, "anchor": "LowerCenter"}]),
    ], transform={"position": [0, 1, 0]})


def scene():
    roads = obj("Roads", [], [
        obj("Spline %d" % k, [{"type": "SplineComponent"}]) for k in range(3)
    ])
    templates = obj("Templates", [], [
        obj("Ball", [{"type": "BoxCollider", "size": [1.4, 1.4, 1.4]}, {"type": "BallBasic"}], [
            obj("Sphere", [{"type": "MeshFilter", "mesh": "Sphere", "radius": 0.7},
                           {"type": "MeshRenderer", "material": "Materials/Ball/Ball"}]),
            # The flat picture that stands in for the sphere when 3D balls are faked; it turns to
            # the camera and shows the skin's picture of the ball's colour.
            obj("BallSprite", [{"type": "MeshFilter", "mesh": "Quad", "size": [1.4, 1.4]},
                               {"type": "MeshRenderer", "material": "Materials/Ball/BallSprite"}], active=False),
            obj("UVFake"),
        ]),
        obj("Shadow", [{"type": "MeshFilter", "mesh": "Quad", "size": [1.6, 1.6]},
                       {"type": "MeshRenderer", "material": "Materials/Ball/Shadow"}]),
    ] + [{"name": name, "prefab": "Prefabs/Road/" + name} for name in ROAD_OBJECTS.values()], active=False)
    runner = obj("Runner", [{"type": "RunnerController"}], [
        ball(),
        {"name": "Collector", "prefab": "Prefabs/Road/Collector"},
        obj("CameraRig", [], [
            obj("Main Camera", [{"type": "Camera", "fieldOfView": 24, "near": 0.3, "far": 600, "clearFlags": "Skybox"},
                                {"type": "GameCam"}], transform={"position": [0, 11, -23], "rotation": [15, 0, 0]}),
        ]),
    ])
    gate = obj("GateEndGame", [], [
        obj("Arch", [{"type": "MeshFilter", "mesh": "Box", "size": [12, 8, 0.6]},
                     {"type": "MeshRenderer", "material": "Materials/Gate/EndGate"}], transform={"position": [0, 4, 0]}),
        obj("Collider", [{"type": "BoxCollider", "size": [14, 10, 2]}], tag="EndGameObj",
            transform={"position": [0, 4, 0]}),
        obj("EndGameEffectCollider", [{"type": "BoxCollider", "size": [14, 10, 2]}],
            transform={"position": [0, 4, -40]}),
        particles("Effect", [1, 1, 1, 1], 60, position=[0, 4, 0]),
    ], active=False)
    refs = {
        "ball": "@Runner/BallController",
        "btnPlay": "@Canvas/BtnPlay",
        "btnNextAction": "@Canvas/BtnNextAction",
        "endlessMode": "@Canvas/EndlessMode",
        "progressBar": "@Canvas/ProgressBar",
        "scoreLb": "@Canvas/Score",
        "lbScoreStatus": "@Canvas/ScoreStatus",
        "objEndGameEffect_1": "@Canvas/EndGameEffect1",
        "objEndGameEffect_2": "@Canvas/EndGameEffect2",
        "tutorialTrans": "@Canvas/Tutorial",
        "sprTutorialBg": "@Canvas/Tutorial",
        "sprTutorial": "@Canvas/Tutorial/Picture",
        "btnGo": "@Canvas/Tutorial/BtnGo",
        "subTutorial": "@Canvas/SubTutorial",
        "mainCamera": "@Runner/CameraRig/Main Camera",
        "gateEndGame": "@GateEndGame",
        "gateEndGameEffect": "@GateEndGame/Effect",
        "fadeEndGameEffect": "@Canvas/FadeWhite",
        "goldBar": "@Canvas/GoldBar",
        "misteryBar": "@Canvas/MisteryBar",
        "noteBar": "@Canvas/NoteBar",
        "objPause": "@Canvas/TouchTip",
        "objTryTip": "@Canvas/TryTip",
    }
    return {"objects": [
        obj("RenderSettings", [{"type": "RenderSettings", "fog": True, "fogStart": 60, "fogEnd": 300, "skybox": "Materials/Sky/SkyBox",
                                         "fogFromSky": True}]),
        roads,
        templates,
        obj("PrefabSupport", [{"type": "PrefabSupport", "ballPrefab": "@Templates/Ball",
                               "shadowPrefab": "@Templates/Shadow",
                               "ballTextures": ["Textures/Ball/ball_0_%d" % k for k in range(4)],
                               "sprBallF": ["Textures/BallSprite/ball_0_%d_f" % k for k in range(4)],
                               "sprBallL": ["Textures/BallSprite/ball_0_%d_l" % k for k in range(4)]}]),
        obj("InfiniteRun", [dict({"type": "InfiniteRun", "splines": ["@Roads/Spline %d" % k for k in range(3)],
                                  "controller": "@Runner", "speedDefault": 75, "roundSupport": "@Canvas/RoundSupport"},
                                 **{field: "@Templates/" + name for field, name in ROAD_OBJECTS.items()})],
            [obj("Obstascle")]),
        runner,
        gate,
        obj("SongController", [{"type": "SongController"}]),
        canvas(),
        obj("GameController", [dict({"type": "GameController"}, **refs)]),
    ]}


def main():
    write(os.path.join(ROOT, "assets", "Scenes", "2.Game.json"), scene())


if __name__ == "__main__":
    main()
