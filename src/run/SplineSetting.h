#pragma once
#include <vector>

#include <glm/vec3.hpp>

// How one of the run's three roads is laid: its song-time span and road distances, the greatest
// random turn per control point, the control-point step and how the mesh is cut into sections.
// Made by InfiniteRun's road cut, read by its road build and by everything that asks which road a
// distance lies on.
class SplineSetting {
public:
    float StartTime = 0.0f;
    float EndTime = 0.0f;
    float JumpTime = 0.0f;  // seconds in the air to the next road; 0 for the last
    float StartDistance = 0.0f;
    float EndDistance = 0.0f;
    float CurvationX = 0.0f; // degrees
    float CurvationY = 0.0f;
    float CurvationZ = 0.0f;
    float CPStepSize = 0.0f;
    int HeadCP = 0;
    int TailCP = 0;
    int TotalCP = 0;         // control-point steps + 1
    int Sections = 0;
    int SectionCPCount = 0;  // control-point steps per mesh section
    std::vector<glm::vec3> ListPoint;
};
