// The window tests' X servers keep to displays of their own: from a range
// no desktop hands out, never one another server holds, however it holds it.
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>

#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

int Number(const QString& display) { return display.mid(1).toInt(); }

// A display in the range with it and the next both free.
int FreeDisplay() {
  for (;;) {
    const int number = XServer::kLowestDisplay + int(QRandomGenerator::global()->bounded(XServer::kDisplays - 1));
    if (!XServer::InUse(number) && !XServer::InUse(number + 1)) return number;
  }
}

// A server of another kind, holding only the display's abstract socket:
// no lock file and no file of its socket to see beforehand.
class AbstractSocketHolder {
 public:
  explicit AbstractSocketHolder(int number) : mSocket(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = "/tmp/.X11-unix/X" + QByteArray::number(number);
    std::memcpy(address.sun_path + 1, name.constData(), name.size());
    mHeld = bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof(sa_family_t) + 1 + name.size()) == 0 &&
            listen(mSocket, 1) == 0;
  }
  ~AbstractSocketHolder() { close(mSocket); }
  AbstractSocketHolder(const AbstractSocketHolder&) = delete;
  AbstractSocketHolder& operator=(const AbstractSocketHolder&) = delete;
  bool Held() const { return mHeld; }

 private:
  int mSocket;
  bool mHeld = false;
};

TEST(XServerTest, RunsOnADisplayOfTheRangeAndLeavesItFree) {
  QString why;
  int number = 0;
  {
    XServer server("640x480x24", &why);
    ASSERT_FALSE(server.Display().isEmpty()) << why.toStdString();
    number = Number(server.Display());
    EXPECT_GE(number, XServer::kLowestDisplay);
    EXPECT_LT(number, XServer::kLowestDisplay + XServer::kDisplays);
    EXPECT_TRUE(XServer::InUse(number));
  }
  EXPECT_FALSE(XServer::InUse(number));
}

TEST(XServerTest, PassesOverADisplayAnotherServerHolds) {
  const struct {
    const char* holder;
    bool lockFile;  // false: the abstract socket alone
  } cases[] = {{"another Xvfb", true}, {"a server with only an abstract socket", false}};
  for (const auto& c : cases) {
    const int taken = FreeDisplay();
    QString why;
    std::unique_ptr<XServer> other;
    std::unique_ptr<AbstractSocketHolder> socket;
    if (c.lockFile) {
      other = std::make_unique<XServer>("640x480x24", &why, taken);
      ASSERT_EQ(other->Display(), ":" + QString::number(taken)) << why.toStdString();
    } else {
      socket = std::make_unique<AbstractSocketHolder>(taken);
      ASSERT_TRUE(socket->Held()) << c.holder;
    }
    XServer server("640x480x24", &why, taken);
    ASSERT_FALSE(server.Display().isEmpty()) << c.holder << ": " << why.toStdString();
    EXPECT_NE(Number(server.Display()), taken) << c.holder;
    EXPECT_TRUE(XServer::InUse(Number(server.Display()))) << c.holder;
  }
}

}  // namespace
