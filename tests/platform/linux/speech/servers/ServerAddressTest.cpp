#include "platform/linux/speech/servers/ServerAddress.h"

#include "platform/linux/speech/engine/SpeechEngineTexts.h"
#include "platform/linux/speech/servers/HttpSpeechEngine.h"
#include "platform/speech/SpeechAvailability.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

bool isAllowed(const QString& address)
{
    return speechServerAddress(address, "http", "https").has_value();
}

TEST(ServerAddressTest, PlainConnectionsAreForThisComputerOnly)
{
    EXPECT_TRUE(isAllowed("http://127.0.0.1:9000/v1"));
    EXPECT_TRUE(isAllowed("http://localhost"));
    EXPECT_TRUE(isAllowed("http://[::1]:9000"));
    EXPECT_TRUE(isAllowed("  http://localhost:8000 \n"));

    EXPECT_FALSE(isAllowed("http://192.168.1.5:9000"));
    EXPECT_FALSE(isAllowed("http://speech.example"));
    EXPECT_FALSE(isAllowed("http://127.0.0.1.example"));
    EXPECT_FALSE(isAllowed("http://127.0.0.1@speech.example"));
    EXPECT_FALSE(isAllowed("http://localhost.example:80"));
}

TEST(ServerAddressTest, EncryptedConnectionsMayGoAnywhere)
{
    EXPECT_TRUE(isAllowed("https://speech.example/v1"));
    EXPECT_TRUE(isAllowed("https://127.0.0.1"));
    EXPECT_TRUE(speechServerAddress("wss://speech.example", "ws", "wss").has_value());
    EXPECT_FALSE(speechServerAddress("ws://speech.example", "ws", "wss").has_value());
}

TEST(ServerAddressTest, WhatIsNoAddressIsRefused)
{
    for (const char* address : {"", "localhost:9000", "http://", "https:///path", "ftp://localhost",
             "file:///etc/passwd", "http://local host", "ws://localhost", "\x01"})
        EXPECT_FALSE(isAllowed(address)) << address;
}

TEST(ServerAddressTest, SecretsInAnAddressAreNotShown)
{
    EXPECT_EQ(shownAddress(QUrl("https://anna:secret@speech.example/v1?key=secret#x")),
        "https://speech.example/v1");
}

TEST(ServerAddressTest, AServerThatCannotBeUsedSaysWhy)
{
    const SpeechAvailability unset = HttpSpeechEngine({}).availability();
    EXPECT_FALSE(unset.isAvailable);
    EXPECT_EQ(unset.text.en, texts::noServerAddress.en);

    SpeechServer remote;
    remote.setAddress = "http://anna:secret@speech.example";
    const SpeechAvailability refused = HttpSpeechEngine(remote).availability();
    EXPECT_FALSE(refused.isAvailable);
    EXPECT_EQ(refused.text.en, texts::refusedServerAddress.en);
    EXPECT_EQ(refused.argument, "http://speech.example");
}

TEST(ServerAddressTest, AnAddressIsCompletedAndShown)
{
    const auto shown = [](const QString& address) {
        SpeechServer server;
        server.setAddress = address;
        server.address = QUrl(address);
        return HttpSpeechEngine(server).availability().argument;
    };

    EXPECT_EQ(shown("https://a.example"), "https://a.example/v1/audio/transcriptions");
    EXPECT_EQ(shown("https://a.example/"), "https://a.example/v1/audio/transcriptions");
    EXPECT_EQ(shown("https://a.example/api/v1"), "https://a.example/api/v1/audio/transcriptions");
    EXPECT_EQ(shown("https://a.example/own/path"), "https://a.example/own/path");
}

} // namespace
} // namespace tavrin
