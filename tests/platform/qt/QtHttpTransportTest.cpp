#include "platform/qt/QtHttpTransport.h"

#include "support/QtPrinters.h"
#include "support/WaitUntil.h"
#include "support/servers/LoopbackServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/socket.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tavrin {
namespace {

using testing::LoopbackServer;
using testing::ServedRequest;
using testing::waitUntil;

constexpr HttpLimits shortLimits{200ms, 600ms, 64LL * 1024};

class QtHttpTransportTest : public ::testing::Test {
protected:
    LoopbackServer server;
    std::optional<QtHttpTransport> transport{std::in_place};
    QList<Result<HttpResponse>> answers;

    HttpTransport::ResponseCompletion keep()
    {
        return [this](const Result<HttpResponse>& answer) { answers.append(answer); };
    }

    void get(const QUrl& url)
    {
        transport->send({url, "GET", {{"Authorization", "Bearer token"}}, std::nullopt}, keep());
    }

    void get() { get(server.url()); }

    void post() { transport->send({server.url(), "POST", {}, "{}"}, keep()); }

    [[nodiscard]] bool answered(qsizetype count = 1)
    {
        return waitUntil([&] { return answers.size() >= count; });
    }

    /// What the one request came to; Unreachable and the like, or 0 for an answer.
    [[nodiscard]] int outcome()
    {
        EXPECT_TRUE(answered());
        return answers.isEmpty() || answers.last() ? 0 : answers.last().error().code;
    }

    void serve(const QByteArray& answer)
    {
        server.handler = [answer](
                             const ServedRequest&, QTcpSocket& socket) { socket.write(answer); };
    }

    /// Sends @p start of an answer and ends the connection.
    void serveAndCut(const QByteArray& start)
    {
        server.handler = [start](const ServedRequest&, QTcpSocket& socket) {
            socket.write(start);
            socket.disconnectFromHost();
        };
    }
};

constexpr int code(HttpFailure failure)
{
    return static_cast<int>(failure);
}

// What is sent

TEST_F(QtHttpTransportTest, ConnectionsAreReused)
{
    for (int i = 1; i <= 20; ++i) {
        i % 2 ? get() : post();
        ASSERT_TRUE(answered(i));
    }

    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(server.requests().size(), 20);
}

TEST_F(QtHttpTransportTest, APostWithoutABodySaysThatItIsEmpty)
{
    transport->send({server.url(), "POST", {}, std::nullopt}, keep());
    ASSERT_TRUE(answered());

    EXPECT_EQ(server.requests().first().method, "POST");
    EXPECT_EQ(server.requests().first().headers.value("content-length"), QByteArray("0"));
}

TEST_F(QtHttpTransportTest, ItNamesItselfAndAsksForPlainAnswers)
{
    get();
    ASSERT_TRUE(answered());

    EXPECT_EQ(server.requests().first().headers.value("user-agent"), "Tavrin");
    EXPECT_EQ(server.requests().first().headers.value("accept-encoding"), "identity");
}

TEST_F(QtHttpTransportTest, CookiesAreNeitherKeptNorSent)
{
    serve(LoopbackServer::answer(200, {}, "Set-Cookie: id=1; Path=/\r\n"));
    get();
    ASSERT_TRUE(answered(1));
    get();
    ASSERT_TRUE(answered(2));

    EXPECT_FALSE(server.requests().last().headers.contains("cookie"));
}

TEST_F(QtHttpTransportTest, AnswersAreNotCached)
{
    serve(LoopbackServer::answer(200, "x", "Cache-Control: max-age=3600\r\nETag: \"1\"\r\n"));
    get();
    ASSERT_TRUE(answered(1));
    get();
    ASSERT_TRUE(answered(2));

    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_FALSE(server.requests().last().headers.contains("if-none-match"));
}

TEST_F(QtHttpTransportTest, AChallengeIsAnAnswerLikeAnyOther)
{
    for (const QByteArray scheme : {R"(Basic realm="x")", R"(Digest realm="x", nonce="1")",
             "Negotiate", R"(Bearer error="invalid_token")"}) {
        answers.clear();
        serve(LoopbackServer::answer(401, "expired", "WWW-Authenticate: " + scheme + "\r\n"));
        get();
        ASSERT_TRUE(answered());

        ASSERT_TRUE(answers.first().has_value()) << scheme.constData();
        EXPECT_EQ(answers.first().value(), (HttpResponse{401, "expired"}));
    }
    EXPECT_EQ(server.requests().size(), 4);
}

TEST_F(QtHttpTransportTest, RequestsThatAreNoHttpAreRefused)
{
    for (const QUrl& url : {QUrl(u"ftp://127.0.0.1/"_s), QUrl(u"file:///etc/passwd"_s),
             QUrl(u"data:,x"_s), QUrl(u"http://user:secret@127.0.0.1/"_s)}) {
        answers.clear();
        get(url);
        EXPECT_EQ(outcome(), code(HttpFailure::Refused));
    }
    for (const QByteArray method : {"", "GET ", "G\r\nX: 1", "GÉT"}) {
        answers.clear();
        transport->send({server.url(), method, {}, std::nullopt}, keep());
        EXPECT_EQ(outcome(), code(HttpFailure::Refused));
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

// What comes back

TEST_F(QtHttpTransportTest, AnInterimAnswerIsPassedOver)
{
    serve("HTTP/1.1 100 Continue\r\n\r\n" + LoopbackServer::answer(201, "made"));
    get();
    ASSERT_TRUE(answered());

    EXPECT_EQ(answers.first().value(), (HttpResponse{201, "made"}));
}

TEST_F(QtHttpTransportTest, AStrangeInterimAnswerStillEndsInOneCompletion)
{
    transport.emplace(shortLimits);
    for (int status = 100; status <= 199; ++status) {
        answers.clear();
        serveAndCut("HTTP/1.1 " + QByteArray::number(status) + " Strange\r\n\r\n");
        get();
        ASSERT_TRUE(answered()) << status;
        EXPECT_EQ(answers.size(), 1);
    }
}

TEST_F(QtHttpTransportTest, AnAnswerInChunksIsPutTogether)
{
    serve("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n");
    get();
    ASSERT_TRUE(answered());

    EXPECT_EQ(answers.first().value(), (HttpResponse{200, "abcde"}));
}

TEST_F(QtHttpTransportTest, AnAnswerMayEndWithItsConnection)
{
    serveAndCut("HTTP/1.1 200 OK\r\n\r\nall of it");
    get();
    ASSERT_TRUE(answered());

    EXPECT_EQ(answers.first().value(), (HttpResponse{200, "all of it"}));
}

TEST_F(QtHttpTransportTest, AnEndlessAnswerIsRefusedWhileItStreams)
{
    server.handler = [](const ServedRequest&, QTcpSocket& socket) {
        socket.write("HTTP/1.1 200 OK\r\n\r\n");
        const auto more = [&socket] { socket.write(QByteArray(1024LL * 1024, 'x')); };
        QObject::connect(&socket, &QTcpSocket::bytesWritten, &socket, more);
        more();
    };
    get();

    EXPECT_EQ(outcome(), code(HttpFailure::TooLarge));
}

TEST_F(QtHttpTransportTest, AnAnswerThatAnnouncesTooMuchIsRefusedBeforeItComes)
{
    serve("HTTP/1.1 200 OK\r\nContent-Length: 9437184\r\n\r\n");
    get();

    EXPECT_EQ(outcome(), code(HttpFailure::TooLarge));
}

TEST_F(QtHttpTransportTest, ACompressedAnswerIsLeftAsItIs)
{
    serve(LoopbackServer::answer(200, "\x1f\x8b", "Content-Encoding: gzip\r\n"));
    get();
    ASSERT_TRUE(answered());

    EXPECT_EQ(answers.first()->body, "\x1f\x8b");
}

TEST_F(QtHttpTransportTest, WhatIsNoHttpIsUnreachable)
{
    for (const QByteArray noise : {"SSH-2.0-OpenSSH\r\n", "\r\n\r\n\r\n", "HTTP/1.1 abc\r\n\r\n"}) {
        answers.clear();
        serveAndCut(noise);
        get();
        EXPECT_EQ(outcome(), code(HttpFailure::Unreachable)) << noise.constData();
    }
}

// Connections that end too early

TEST_F(QtHttpTransportTest, ACutBeforeTheRequestIsUnreachable)
{
    server.onConnection = [](QTcpSocket& socket) { socket.abort(); };
    post();

    EXPECT_EQ(outcome(), code(HttpFailure::Unreachable));
}

TEST_F(QtHttpTransportTest, ACutInTheRequestIsUnreachable)
{
    server.onFirstBytes = [](QTcpSocket& socket) { socket.abort(); };
    post();

    EXPECT_EQ(outcome(), code(HttpFailure::Unreachable));
}

TEST_F(QtHttpTransportTest, ACutAnswerIsUnreachable)
{
    for (const QByteArray start : {"", "HTT", "HTTP/1.1 200", "HTTP/1.1 200 OK\r\nContent-Le",
             "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n",
             "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n",
             "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n12345",
             "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab",
             "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nabcde\r\n",
             "HTTP/1.1 404 No\r\nContent-Length: 10\r\n\r\n12345"}) {
        answers.clear();
        serveAndCut(start);
        post();
        EXPECT_EQ(outcome(), code(HttpFailure::Unreachable)) << start.constData();
    }
}

TEST_F(QtHttpTransportTest, APostThatIsCutIsNotSentAgain)
{
    serveAndCut({});
    post();
    EXPECT_EQ(outcome(), code(HttpFailure::Unreachable));

    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(QtHttpTransportTest, APostThatIsCutOnAUsedConnectionIsNotSentAgain)
{
    post();
    ASSERT_TRUE(answered(1));
    serveAndCut({});
    post();
    ASSERT_TRUE(answered(2));

    EXPECT_EQ(outcome(), code(HttpFailure::Unreachable));
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(QtHttpTransportTest, ALargeBodyArrivesWhole)
{
    const QByteArray body = QByteArray("0123456789abcdef").repeated(65'536);
    transport->send({server.url(), "POST", {}, body}, keep());
    ASSERT_TRUE(answered());

    EXPECT_EQ(server.requests().first().body, body);
}

TEST_F(QtHttpTransportTest, AConnectionThatTheServerClosedWhileIdleIsReplaced)
{
    int noticed = 0;
    server.handler = [&](const ServedRequest&, QTcpSocket& socket) {
        QObject::connect(&socket, &QTcpSocket::disconnected, [&] { ++noticed; });
        socket.write(LoopbackServer::answer(200));
        socket.flush();
        shutdown(static_cast<int>(socket.socketDescriptor()), SHUT_WR);
    };
    for (int i = 1; i <= 5; ++i) {
        post();
        ASSERT_TRUE(answered(i));
        EXPECT_TRUE(answers.last().has_value());
        ASSERT_TRUE(waitUntil([&] { return noticed == i; }));
    }

    EXPECT_EQ(server.requests().size(), 5);
}

// Time

TEST_F(QtHttpTransportTest, SilenceTimesOut)
{
    transport.emplace(shortLimits);
    server.handler = [](const ServedRequest&, QTcpSocket&) {};
    get();

    EXPECT_EQ(outcome(), code(HttpFailure::TimedOut));
}

TEST_F(QtHttpTransportTest, SilenceInTheMiddleOfAnAnswerTimesOut)
{
    transport.emplace(shortLimits);
    serve("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n123");
    get();

    EXPECT_EQ(outcome(), code(HttpFailure::TimedOut));
}

TEST_F(QtHttpTransportTest, AnAnswerThatNeverEndsTimesOutInAll)
{
    transport.emplace(shortLimits);
    server.handler = [](const ServedRequest&, QTcpSocket& socket) {
        socket.write("HTTP/1.1 200 OK\r\n\r\n");
        auto* drip = new QTimer(&socket);
        QObject::connect(drip, &QTimer::timeout, &socket, [&socket] { socket.write("x"); });
        drip->start(20ms);
    };
    QElapsedTimer elapsed;
    elapsed.start();
    get();

    EXPECT_EQ(outcome(), code(HttpFailure::TimedOut));
    EXPECT_GE(elapsed.elapsed(), 550);
}

TEST_F(QtHttpTransportTest, ASlowAnswerWithinTheLimitsArrives)
{
    static constexpr auto silence = 1000ms; // Long enough for a busy machine.
    transport.emplace(HttpLimits{silence, 60s, 64LL * 1024});
    server.handler = [](const ServedRequest&, QTcpSocket& socket) {
        socket.write("HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n");
        auto* drip = new QTimer(&socket);
        QObject::connect(drip, &QTimer::timeout, &socket, [&socket] { socket.write("x"); });
        drip->start(silence / 10);
    };
    QElapsedTimer elapsed;
    elapsed.start();
    get();
    ASSERT_EQ(outcome(), 0);

    EXPECT_EQ(answers.first().value(), (HttpResponse{200, QByteArray(12, 'x')}));
    EXPECT_GT(elapsed.elapsed(),
        std::chrono::milliseconds(silence).count()); // Only silence is limited, not the whole.
}

TEST_F(QtHttpTransportTest, AnUploadThatGoesOnIsNoSilence)
{
    // Reads a little at a time for longer than the silence that is allowed, and then the rest.
    constexpr qint64 piece = qint64{1024} * 1024; // What a socket holds back is some of them.
    constexpr int slowPieces = 24;
    transport.emplace(HttpLimits{500ms, 20s, 64LL * 1024});
    QTcpServer slow;
    ASSERT_TRUE(slow.listen(QHostAddress::LocalHost));
    int pieces = 0;
    QTimer step;
    QObject::connect(&slow, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = slow.nextPendingConnection();
        socket->setReadBufferSize(piece);
        socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, piece);
        QObject::connect(&step, &QTimer::timeout, socket, [&, socket] {
            socket->readAll();
            if (++pieces == slowPieces)
                socket->write(LoopbackServer::answer(200, "done"));
        });
        step.start(50ms);
    });
    const QUrl url(u"http://127.0.0.1:%1/"_s.arg(slow.serverPort()));
    transport->send({url, "POST", {}, QByteArray(40 * piece, 'x')}, keep());

    ASSERT_TRUE(answered());
    EXPECT_EQ(answers.first(), Result<HttpResponse>(HttpResponse{200, "done"}));
    EXPECT_GE(pieces, slowPieces);
}

TEST_F(QtHttpTransportTest, TheLimitsAreThoseOfThePort)
{
    const HttpLimits limits;

    EXPECT_EQ(limits.withoutData, 90s);
    EXPECT_EQ(limits.total, 120s);
    EXPECT_EQ(limits.largestBody, 8LL * 1024 * 1024);
}

// Redirects

class RedirectTest : public QtHttpTransportTest {
protected:
    /// Answers "/" with a redirect and everything else with the method that came.
    void redirect(int status, const QByteArray& location)
    {
        server.handler = [=](const ServedRequest& request, QTcpSocket& socket) {
            socket.write(request.target == "/"
                    ? LoopbackServer::answer(status, {}, "Location: " + location + "\r\n")
                    : LoopbackServer::answer(200, request.method));
        };
    }
};

TEST_F(RedirectTest, WithinTheOriginItIsFollowedWithTheToken)
{
    for (const int status : {301, 302, 303, 307, 308}) {
        answers.clear();
        redirect(status, "/there?x=1");
        get();
        ASSERT_TRUE(answered());

        EXPECT_EQ(answers.first().value(), (HttpResponse{200, "GET"}));
        EXPECT_EQ(server.requests().last().target, "/there?x=1");
        EXPECT_EQ(server.requests().last().headers.value("authorization"), "Bearer token");
    }
}

TEST_F(RedirectTest, APostStaysAPostOnlyWhenTheServerSaysSo)
{
    const QList<std::pair<int, QByteArray>> methods{
        {301, "GET"}, {302, "GET"}, {303, "GET"}, {307, "POST"}, {308, "POST"}};
    for (const auto& [status, method] : methods) {
        answers.clear();
        redirect(status, server.url(u"/there"_s).toEncoded());
        post();
        ASSERT_TRUE(answered());

        EXPECT_EQ(answers.first().value(), (HttpResponse{200, method})) << status;
        EXPECT_EQ(server.requests().last().body, method == "POST" ? "{}" : "") << status;
    }
}

TEST_F(RedirectTest, ToAnotherOriginItIsRefusedAndNothingTravels)
{
    LoopbackServer other;
    QByteArray otherHost = server.url().toEncoded();
    otherHost.replace("127.0.0.1", "localhost");
    QByteArray https = server.url().toEncoded();
    https.replace("http:", "https:");
    QByteArray credentials = server.url().toEncoded();
    credentials.replace("://", "://user:secret@");
    for (const QByteArray& location : {other.url().toEncoded(), otherHost, https, credentials,
             QByteArray("//evil.test/"), QByteArray("ftp://127.0.0.1/"), QByteArray("http://["),
             QByteArray("file:///etc/passwd"), QByteArray("data:,x")}) {
        answers.clear();
        redirect(307, location);
        post();

        EXPECT_EQ(outcome(), code(HttpFailure::Redirected)) << location.constData();
    }
    EXPECT_TRUE(other.requests().isEmpty());
    EXPECT_EQ(server.requests().size(), 9);
}

TEST_F(RedirectTest, ACircleEnds)
{
    redirect(302, "/");
    get();

    EXPECT_EQ(outcome(), code(HttpFailure::Redirected));
    EXPECT_EQ(server.requests().size(), 11);
}

TEST_F(RedirectTest, OnlyTheBodyOfTheLastAnswerCounts)
{
    server.handler = [](const ServedRequest& request, QTcpSocket& socket) {
        socket.write(request.target == "/"
                ? LoopbackServer::answer(307, "moved", "Location: /there\r\n")
                : LoopbackServer::answer(200, "here"));
    };
    get();
    ASSERT_TRUE(answered());

    EXPECT_EQ(answers.first(), Result<HttpResponse>(HttpResponse{200, "here"}));
}

TEST_F(RedirectTest, TheTimeInAllIsThatOfAllRequests)
{
    transport.emplace(HttpLimits{5s, 400ms, 64LL * 1024});
    server.handler = [](const ServedRequest&, QTcpSocket& socket) {
        auto* later = new QTimer(&socket);
        later->setSingleShot(true);
        QObject::connect(later, &QTimer::timeout, &socket, [&socket, later] {
            socket.write(LoopbackServer::answer(307, {}, "Location: /further\r\n"));
            later->deleteLater();
        });
        later->start(150ms);
    };
    get();

    EXPECT_EQ(outcome(), code(HttpFailure::TimedOut));
}

TEST_F(RedirectTest, WithoutALocationItIsTheAnswer)
{
    serve(LoopbackServer::answer(302, "moved"));
    get();
    ASSERT_TRUE(answered());

    EXPECT_EQ(answers.first().value(), (HttpResponse{302, "moved"}));
}

// The end

TEST_F(QtHttpTransportTest, ACompletionMayDestroyTheTransport)
{
    serve(LoopbackServer::answer(200));
    get();
    bool destroyed = false;
    transport->send({server.url(), "GET", {}, std::nullopt}, [&](const Result<HttpResponse>&) {
        transport.reset();
        destroyed = true;
    });

    EXPECT_TRUE(waitUntil([&] { return destroyed; }));
    EXPECT_EQ(answers.size(), 1);
}

TEST_F(QtHttpTransportTest, ItMayEndAtEveryStage)
{
    for (int events = 0; events < 40; ++events) {
        answers.clear();
        get();
        for (int i = 0; i < events; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        transport.reset();
        EXPECT_EQ(answers.size(), 1);
        transport.emplace();
    }
}

} // namespace
} // namespace tavrin
