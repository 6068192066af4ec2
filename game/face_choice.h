// The player's face: one of the stock faces, or a picture of his own imported from a bitmap file.
#pragma once

// Shows the guide's word on the faces, closes the talk window and runs the face choice.
void ChooseOwnerFace();
