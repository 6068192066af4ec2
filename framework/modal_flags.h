// The flag with which a handler ends the modal loop that runs its window.
#pragma once

// Set to 1 by a handler to end the innermost modal loop; the modal runner clears it.
extern int g_ModalEndFlag;
