// X protocol errors that must not turn a finished run into a failure, apart from the rest of
// the window code because it speaks to Xlib directly (whose headers define names like None).
#pragma once

namespace velmorance {

// SDL wakes its own wait for events by sending its window a message over a second connection
// to the X server. When the window closes at that moment (the key that ends the program), the
// server can take the message after the window has gone and answer with an error, which
// Xlib's default handler prints and turns into exit status 1 when SDL closes that connection.
// From the call on, that error alone (an event sent to a window that no longer exists) is
// passed over; every other X error goes to the handler that was in force before. Called before
// SDL starts its video, so that SDL's own handler passes errors on to this one and puts it
// back when it closes its connections. Nothing happens without X11 support.
void PassOverEventsSentToGoneWindows();

}  // namespace velmorance
