// The browser tests' HTTP server and event-loop wait.
#include "tests/info/pageserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include "platform/wnd/wndtest.h"

TestPageServer::TestPageServer() = default;
TestPageServer::~TestPageServer() { delete m_server; }

int TestPageServer::Start(const char* address) {
  m_server = new QTcpServer;
  m_address = address;
  // Port 0 lets the system choose a free port, so runs side by side don't collide.
  if (!m_server->listen(QHostAddress(QString::fromLatin1(address)), 0)) return 0;
  m_port = m_server->serverPort();
  // With the server as context object, the connection ends when the server is deleted.
  QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] {
    while (QTcpSocket* s = m_server->nextPendingConnection()) {
      auto* buf = new QByteArray;
      QObject::connect(s, &QTcpSocket::disconnected, s, [s, buf] {
        delete buf;
        s->deleteLater();
      });
      QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buf] {
        buf->append(s->readAll());
        const int end = buf->indexOf("\r\n\r\n");
        // A request may arrive in pieces; they collect in buf until the blank line that ends the
        // headers.
        if (end < 0) return;
        // "GET /a.htm HTTP/1.1" splits into three parts, and the second is the path, including any
        // query.
        const QList<QByteArray> line = buf->left(buf->indexOf("\r\n")).split(' ');
        buf->clear();
        std::string path = line.size() > 1 ? line[1].toStdString() : "/";
        // Counted before the lookup, so requests answered with 404 count too.
        ++m_hits[path];
        auto it = m_pages.find(path);
        QByteArray out;
        if (it == m_pages.end()) {
          out = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        } else {
          out = "HTTP/1.1 200 OK\r\nContent-Type: " + QByteArray::fromStdString(it->second.first) +
                "\r\nCache-Control: no-store\r\nContent-Length: " +
                QByteArray::number(static_cast<int>(it->second.second.size())) +
                "\r\nConnection: close\r\n\r\n" + QByteArray::fromStdString(it->second.second);
        }
        s->write(out);
        // Closes after the pending bytes are sent; the disconnected handler then frees buf and the
        // socket.
        s->disconnectFromHost();
      });
    }
  });
  return m_port;
}

std::string TestPageServer::Url(const std::string& path) const {
  return "http://" + m_address + ":" + std::to_string(m_port) + path;
}

void TestPageServer::Put(const std::string& path, const std::string& body, const std::string& type) {
  m_pages[path] = {type, body};
}

int TestPageServer::Hits(const std::string& path) const {
  auto it = m_hits.find(path);
  return it == m_hits.end() ? 0 : it->second;
}

// TestPageServer answers from this same loop, so its pages arrive while a test waits here. The
// condition is called repeatedly.
bool WaitUntilImpl(bool (*cond)(void*), void* arg, int ms) {
  QElapsedTimer t;
  t.start();
  while (!cond(arg) && t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QelTest::Pump();
  }
  // Asked once more, so a condition met in the last round still counts after the time is up.
  return cond(arg);
}
