#pragma once
class BallController;

// The ball's questions to the road objects it touches (its RoadObjectHooks), answered by the
// road-object classes; the road builder binds them to the scene's ball when the scene starts.
namespace roadobjects {

void Bind(BallController& ball);

} // namespace roadobjects
