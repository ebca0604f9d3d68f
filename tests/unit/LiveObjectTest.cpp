#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Listeners.h"
#include "app/UpdateInterface.h"
#include "app/ViewBroadcaster.h"

namespace {

std::vector<std::string> CALLS;

class Probe : public UpdateInterface {
public:
    Probe(std::string name, ViewBroadcaster* broadcaster) : UpdateInterface(broadcaster), name_(std::move(name)) {}
    explicit Probe(std::string name) : name_(std::move(name)) {}

    void keyPressed(int key, int a, int b) override { record("press", key + a + b); }
    void keyReleased(int key, int a, int b) override { record("release", key + a + b); }
    void mouseMoved(double x, double) override { record("move", static_cast<int>(x)); }
    void perFrame() override { record("frame", 0); }
    void viewChanged(Matrix view) override
    {
        record("view", static_cast<int>(view.at(0, 3)));
        view.at(0, 3) = 99.0f;
    }
    void projectionChanged(Matrix projection) override { record("projection", static_cast<int>(projection.at(0, 0))); }

private:
    void record(const char* what, int value) { CALLS.push_back(name_ + " " + what + " " + std::to_string(value)); }
    std::string name_;
};

// Overrides neither matrix operation: broadcasts reach the empty base ones.
class Deaf : public UpdateInterface {
public:
    explicit Deaf(ViewBroadcaster* broadcaster) : UpdateInterface(broadcaster) {}
    void keyPressed(int, int, int) override {}
    void keyReleased(int, int, int) override {}
    void mouseMoved(double, double) override {}
    void perFrame() override {}
};

// Registered objects must outlive the lists that call them: like the show's, they are never
// destroyed. The broadcaster has static storage, so its lists stay reachable to the leak checker.
ViewBroadcaster BROADCASTER;

} // namespace

// The process-wide lists are append-only, so one test exercises the objects it builds.
TEST(LiveObjectTest, RegistrationOrderIsCallOrderAndMatricesArriveAsCopies)
{
    ViewBroadcaster* broadcaster = &BROADCASTER;
    new Probe("camera");
    new Probe("a", broadcaster);
    new Deaf(broadcaster);
    new Probe("b", broadcaster);

    CALLS.clear();
    dispatchKeyPress(10, 0, 0);
    dispatchKeyRelease(11, 0, 0);
    dispatchMouseMove(12.5, 3.0);
    runPerFrameListeners();
    const std::vector<std::string> input = {"camera press 10", "a press 10", "b press 10", "camera release 11",
        "a release 11", "b release 11", "camera move 12", "a move 12", "b move 12", "camera frame 0", "a frame 0",
        "b frame 0"};
    EXPECT_EQ(CALLS, input);

    CALLS.clear();
    broadcaster->broadcastView(Matrix::translation(7, 0, 0));
    broadcaster->broadcastProjection(Matrix::uniformScale(3));
    // a changes its copy to 99; b still receives 7. The camera, built without a broadcaster, gets nothing.
    const std::vector<std::string> matrices = {"a view 7", "b view 7", "a projection 3", "b projection 3"};
    EXPECT_EQ(CALLS, matrices);

    new Probe("late", broadcaster);
    CALLS.clear();
    broadcaster->broadcastProjection(Matrix::uniformScale(4));
    EXPECT_EQ(CALLS, (std::vector<std::string>{"a projection 4", "b projection 4", "late projection 4"}));
}

TEST(LiveObjectTest, ListenersHoldTheirCallableByValue)
{
    int counter = 0;
    ViewBroadcaster broadcaster;
    ViewBroadcaster::Listener listener = [&counter](Matrix) { ++counter; };
    broadcaster.addViewListener(listener);
    listener = [](Matrix) {};
    broadcaster.broadcastView(Matrix());
    EXPECT_EQ(counter, 1);
}

// A scene that is torn down takes its objects off the lists from its mark on; what was registered
// before the mark stays and is still called.
TEST(LiveObjectTest, ListenersAddedAfterAMarkGoAndTheEarlierOnesStay)
{
    new Probe("before");
    const ListenerMark mark = markListeners();
    {
        Probe after("after");
        dropListenersAfter(mark);
    }
    dropListenersAfter(mark);
    CALLS.clear();
    dispatchKeyPress(1, 0, 0);
    dispatchKeyRelease(2, 0, 0);
    dispatchMouseMove(3.0, 0.0);
    runPerFrameListeners();
    // Objects of other tests in this process may be on the lists too.
    std::vector<std::string> calls;
    for (const std::string& call : CALLS) {
        if (call.rfind("before ", 0) == 0 || call.rfind("after ", 0) == 0) {
            calls.push_back(call);
        }
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"before press 1", "before release 2", "before move 3", "before frame 0"}));
}
