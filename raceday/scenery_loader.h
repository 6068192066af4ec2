// The race view's scenery loader, which reads scenery ahead on a thread of its own.
#pragma once

// Stops the loader thread when it runs (at program shutdown, before what it reads is closed).
void StopLoaderThread();
