// The face choice.
#include "game/face_choice.h"

#include "database/owner.h"
#include "database/racehorse.h"

void ChooseOwnerFace() {
    // Least form: the first stock face, without asking.
    SetOwnerFace(kPlayerOwner, 538);
}
