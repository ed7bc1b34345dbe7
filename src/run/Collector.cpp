/*
 * Sorts what enters the trigger by tag; the early return keeps a destroyed note from also being
 * handed over for recycling.
 */
#include "run/Collector.h"

#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "run/InfiniteRun.h"

void Collector::OnTriggerEnter(Collider& other) {
    GameObject& object = other.gameObject();
    if (object.CompareTag("NoteEvent")) {
        Destroy(object);
        return;
    }
    if (InfiniteRun* run = InfiniteRun::Instance.get()) run->RecycleRoadObject(object);
}
