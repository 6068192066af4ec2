// The comments the stallion profiles show.
#pragma once

// Chooses every stallion's comment again.
void SelectComments();
