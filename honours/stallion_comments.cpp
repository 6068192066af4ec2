// The stallion comments.
#include "honours/stallion_comments.h"

void SelectComments() {
    // Least form: the comments come with the stallion profiles.
}
