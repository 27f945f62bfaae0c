/*
 * Drives a running game from two sides. JSON commands go through the driver process and their
 * replies become test assertions, while resize, key and close requests reach the game's window
 * over a separate X connection, opened for the one call and matched by process id. Screenshots
 * join the two: the game writes a PNG on command, and it is decoded here into RGB bytes for the
 * pixel checks. The constructor waits for a first reply, so later calls find a window to act on.
 */
#include "support/window_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace mh::test {
namespace {

// The top-level X window whose _NET_WM_PID is `pid`, searched two levels below the root.
::Window findWindow(Display* d, long pid) {
  // With True the atom is looked up, not created: None means no client has ever named this
  // property, so no window can carry it.
  const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
  if (pidAtom == None) return 0;
  std::function<::Window(::Window, int)> search = [&](::Window w, int depth) -> ::Window {
    Atom type;
    int format;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data) {
      // Xlib hands back format 32 items as unsigned long, whatever the size of long. A window
      // without the property gives no items, and -1 then matches no process id.
      const long found =
          items > 0 ? static_cast<long>(*reinterpret_cast<unsigned long*>(data)) : -1;
      XFree(data);
      if (found == pid) return w;
    }
    if (depth == 0) return 0;
    ::Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
    ::Window hit = 0;
    for (unsigned int k = 0; k < n && !hit; ++k) hit = search(children[k], depth - 1);
    if (children) XFree(children);
    return hit;
  };
  // Depth 2 covers the root, its children and their children, since a window manager may wrap the
  // game's window in a frame of its own.
  return search(DefaultRootWindow(d), 2);
}

// Runs `act` on the driver's window; false when there is no display or no such window.
bool withWindow(pid_t pid, const std::function<void(Display*, ::Window)>& act) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  const ::Window w = findWindow(d, pid);
  if (w) {
    act(d, w);
    XSync(d, False);
  }
  XCloseDisplay(d);
  // True means the window was found and `act` ran, not that the game has responded yet.
  return w != 0;
}

}  // namespace

Picture::Pixel Picture::at(int x, int y) const {
  // Rows are packed without padding: in a picture 1280 wide, (2, 1) starts at byte (1 * 1280 + 2)
  // * 3 = 3846. The caller keeps x and y inside the picture.
  const std::size_t k = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) *
                        3;
  return {rgb[k], rgb[k + 1], rgb[k + 2]};
}

int Picture::brightMarks(int x0, int y0, int x1, int y1, int gap, int by) const {
  auto light = [&](int x, int y) {
    const Pixel p = at(x, y);
    return p.r + p.g + p.b;
  };
  auto mark = [&](int x, int y) {
    const int c = light(x, y);
    // `light` sums three channels, hence 3 * by: with by = 10 and neighbours at 100, a sum of 131
    // counts and 130 does not.
    return c > light(x - gap, y) + 3 * by && c > light(x + gap, y) + 3 * by;
  };
  // A streak runs down: a mark counts when there are marks two rows above and below it
  // (a column either way, for slanted ones); a dot or a patch's edge does not.
  auto near = [&](int x, int y) { return mark(x - 1, y) || mark(x, y) || mark(x + 1, y); };
  int n = 0;
  // The margins keep the neighbour reads inside the rectangle: with x0 = 0 and gap = 3, x starts
  // at 4, and `near` looks back to column 3 and from there to column 0.
  for (int y = y0 + 2; y < y1 - 2; ++y)
    for (int x = x0 + gap + 1; x < x1 - gap - 1; ++x)
      n += mark(x, y) && near(x, y - 2) && near(x, y + 2) ? 1 : 0;
  return n;
}

WindowSession::WindowSession(const std::vector<std::string>& extra, const std::string& size,
                             const std::filesystem::path& dataDir)
    : driver_(
          [&] {
            std::vector<std::string> args = {"--window"};
            if (!size.empty()) args.push_back(size);
            // Silent: making the clips costs seconds in the sanitised build; the sound has
            // its own tests.
            args.push_back("--no-sound");
            args.insert(args.end(), extra.begin(), extra.end());
            return args;
          }(),
          dataDir, "") {
  // Answered once the window is open and the first frame drawn.
  EXPECT_TRUE(ok({{"op", "get"}, {"ref", "Time.time"}}));
}

::testing::AssertionResult WindowSession::ok(const json& command) {
  const json reply = send(command);
  if (reply.value("ok", false)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << command << " -> " << reply;
}

void WindowSession::closeAnyAd() {
  // A reply without a value reads as null here, so it counts as no ad.
  if (!send({{"op", "ads"}, {"onScreen", true}})["value"]["fullScreen"].is_null()) {
    EXPECT_TRUE(ok({{"op", "ads"}, {"close", true}}));
  }
}

::testing::AssertionResult WindowSession::waitForScene(const std::string& name) {
  return contains(send({{"op", "wait"},
                        {"seconds", 10},
                        {"until", {{"ref", "Scene.active"}, {"key", "name"}, {"value", name}}}}),
                  {{"value", true}});
}

::testing::AssertionResult WindowSession::typeKey(const std::string& key) {
  const auto down = ok({{"op", "key"}, {"key", key}, {"down", true}});
  if (!down) return down;
  return ok({{"op", "key"}, {"key", key}, {"down", false}});
}

Picture WindowSession::screenshot(const std::string& name) {
  const char* keep = std::getenv("MUDHAUL_SHOTS");
  const std::filesystem::path folder =
      keep && *keep ? std::filesystem::path(keep) : pictures_.path();
  const std::string file = (folder / (name + ".png")).string();
  const json reply = send({{"op", "screenshot"}, {"file", file}});
  Picture p;
  if (!reply.value("ok", false)) {
    ADD_FAILURE() << "screenshot " << name << ": " << reply;
    return p;
  }
  int channels = 0;
  // The final 3 makes stb convert to RGB whatever the file holds, which the indexing in `at`
  // relies on; `channels` receives the file's own count.
  unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
  if (!data) {
    ADD_FAILURE() << "cannot read " << file;
    return {};
  }
  p.rgb.assign(data,
               data + static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3);
  stbi_image_free(data);
  EXPECT_EQ(p.width, reply["width"]) << name;
  EXPECT_EQ(p.height, reply["height"]) << name;
  return p;
}

bool WindowSession::resize(int width, int height) {
  return withWindow(driver_.pid(), [&](Display* d, ::Window w) {
    XResizeWindow(d, w, static_cast<unsigned>(width), static_cast<unsigned>(height));
  });
}

bool WindowSession::pressKey(const char* keysym) {
  return withWindow(driver_.pid(), [&](Display* d, ::Window w) {
    XKeyEvent key{};
    key.display = d;
    key.window = w;
    key.root = DefaultRootWindow(d);
    key.same_screen = True;
    // The event carries a keycode, not a keysym, and no modifier state, so a shifted symbol
    // arrives as its plain key.
    key.keycode = XKeysymToKeycode(d, XStringToKeysym(keysym));
    key.type = KeyPress;
    XSendEvent(d, w, True, KeyPressMask, reinterpret_cast<XEvent*>(&key));
    key.type = KeyRelease;
    XSendEvent(d, w, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&key));
  });
}

bool WindowSession::close() {
  return withWindow(driver_.pid(), [&](Display* d, ::Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    // This is the message a window manager sends for its close button: a request the game handles
    // itself, not a kill. With an empty event mask, X delivers it to the client that created the
    // window.
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
  });
}

}  // namespace mh::test
