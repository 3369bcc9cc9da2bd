#include "app/notices/UpdateOffer.h"

#include "support/QtPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <limits>

namespace tavrin {
namespace {

constexpr qint64 current = 7;

QJsonObject record(const QJsonValue& build, const QJsonValue& url)
{
    return {{"build", build}, {"downloadUrl", url}, {"version", "0.9.0"}, {"notes", "Faster."}};
}

QJsonObject newer()
{
    return record(8, "https://domain.com/tavrin.zip");
}

std::optional<UpdateOffer> offered(const QJsonObject& update)
{
    return updateOffer(update, current, "domain.com");
}

bool offeredFrom(const QString& url)
{
    return offered(record(8, url)).has_value();
}

bool offeredForBuild(const QJsonValue& build)
{
    return offered(record(build, "https://domain.com/tavrin.zip")).has_value();
}

TEST(UpdateOfferTest, ANewerBuildFromTheProductsDomainIsOffered)
{
    EXPECT_EQ(
        offered(newer()), (UpdateOffer{QUrl("https://domain.com/tavrin.zip"), "0.9.0", "Faster."}));
}

TEST(UpdateOfferTest, TheSameOrAnOlderBuildIsNotOffered)
{
    EXPECT_FALSE(offeredForBuild(7));
    EXPECT_FALSE(offeredForBuild(6));
    EXPECT_FALSE(offeredForBuild(-8));
}

TEST(UpdateOfferTest, TheBuildMayBeANumberInAString)
{
    EXPECT_TRUE(offeredForBuild("8"));
    EXPECT_TRUE(offeredForBuild(" 8 "));
    EXPECT_FALSE(offeredForBuild("7"));
}

TEST(UpdateOfferTest, ABuildThatIsNoIntegerIsNotOffered)
{
    for (const QJsonValue& build :
        {QJsonValue("latest"), QJsonValue("8.5"), QJsonValue("8 beta"), QJsonValue(""),
            QJsonValue("99999999999999999999999"), QJsonValue(8.5), QJsonValue(1e300),
            QJsonValue(std::numeric_limits<double>::infinity()), QJsonValue(true),
            QJsonValue(QJsonArray{8}), QJsonValue(QJsonObject{{"build", 8}}), QJsonValue()}) {
        EXPECT_FALSE(offeredForBuild(build)) << build.toString().toStdString();
    }
}

TEST(UpdateOfferTest, AnEmptyRecordOffersNothing)
{
    EXPECT_FALSE(offered({}));
}

TEST(UpdateOfferTest, HostsBelowTheDomainAreTrustedInAnyCase)
{
    EXPECT_TRUE(offeredFrom("https://downloads.domain.com/tavrin.zip"));
    EXPECT_TRUE(offeredFrom("https://a.b.domain.com/tavrin.zip"));
    EXPECT_TRUE(offeredFrom("https://Downloads.DOMAIN.com/tavrin.zip"));
    EXPECT_TRUE(offeredFrom("https://domain.com:8443/tavrin.zip"));
}

TEST(UpdateOfferTest, HostsThatOnlyLookLikeTheDomainAreRefused)
{
    EXPECT_FALSE(offeredFrom("https://evil-domain.com/tavrin.zip"));
    EXPECT_FALSE(offeredFrom("https://evildomain.com/tavrin.zip"));
    EXPECT_FALSE(offeredFrom("https://domain.com.evil.net/tavrin.zip"));
    EXPECT_FALSE(offeredFrom("https://domain.community/tavrin.zip"));
    EXPECT_FALSE(offeredFrom("https://domain.com./tavrin.zip"));
    EXPECT_FALSE(offeredFrom("https://evil.net/domain.com"));
    EXPECT_FALSE(offeredFrom("https://evil.net?domain.com"));
    EXPECT_FALSE(offeredFrom("https://evil.net#.domain.com"));
    EXPECT_FALSE(offeredFrom(QStringLiteral(u"https://dοmain.com/tavrin.zip"))); // Greek omicron.
    EXPECT_FALSE(offeredFrom("https://93.184.216.34/tavrin.zip"));
}

TEST(UpdateOfferTest, NamesAndPasswordsBeforeTheHostAreRefused)
{
    EXPECT_FALSE(offeredFrom("https://domain.com@evil.net/tavrin.zip"));
    EXPECT_FALSE(offeredFrom("https://domain.com:443@evil.net/tavrin.zip"));
    EXPECT_FALSE(offeredFrom("https://evil.net\\@domain.com/tavrin.zip"));
    EXPECT_FALSE(offeredFrom("https://evil.net@domain.com/tavrin.zip"));
    EXPECT_FALSE(offeredFrom("https://domain.com%2F@evil.net/tavrin.zip"));
}

TEST(UpdateOfferTest, OtherSchemesAreRefused)
{
    for (const char* scheme : {"http", "ftp", "file", "javascript", "httpsx", "x-https"})
        EXPECT_FALSE(offeredFrom(QString(scheme) + "://domain.com/tavrin.zip")) << scheme;
    EXPECT_FALSE(offeredFrom("//domain.com/tavrin.zip"));
    EXPECT_FALSE(offeredFrom("domain.com/tavrin.zip"));
}

TEST(UpdateOfferTest, WhatIsNoUrlIsRefused)
{
    for (const QJsonValue& url : {QJsonValue(""), QJsonValue("https://"), QJsonValue("https:// "),
             QJsonValue("https://domain.com/a b"), QJsonValue("https://domain.com/\n"),
             QJsonValue(" https://domain.com/"), QJsonValue(8), QJsonValue(),
             QJsonValue(QJsonArray{"https://domain.com/tavrin.zip"})}) {
        EXPECT_FALSE(offered(record(8, url))) << url.toString().toStdString();
    }
}

TEST(UpdateOfferTest, ABuildWithoutADomainTrustsNoHost)
{
    EXPECT_FALSE(updateOffer(newer(), current, QString()));
}

TEST(UpdateOfferTest, MissingTextsAndTextsOfOtherTypesAreEmpty)
{
    QJsonObject update = newer();
    update["version"] = 9;
    update["notes"] = QJsonArray{"Faster."};

    const auto offer = offered(update);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->version, QString());
    EXPECT_EQ(offer->notes, QString());
}

TEST(UpdateOfferTest, HugeNotesAreCutToWhatAnAlertCanShow)
{
    QJsonObject update = newer();
    update["notes"] = QString(10'000'000, u'x');
    EXPECT_EQ(offered(update)->notes, QString(1999, u'x') + u'…');

    update["notes"] = QString("line\n").repeated(100'000);
    EXPECT_EQ(offered(update)->notes, QString("line\n").repeated(23) + u'…');
}

TEST(UpdateOfferTest, EveryKindOfLineBreakCountsAsALine)
{
    QJsonObject update = newer();
    update["notes"] = QStringLiteral(u"a\r\nb\rc\u2028d\u2029e");

    EXPECT_EQ(offered(update)->notes, "a\nb\nc\nd\ne");
}

TEST(UpdateOfferTest, ACutNeverSplitsASurrogatePair)
{
    QJsonObject update = newer();
    update["notes"] = QString(1998, u'x') + QStringLiteral(u"😀😀");

    EXPECT_EQ(offered(update)->notes, QString(1998, u'x') + u'…');
}

TEST(UpdateOfferTest, TheVersionIsOneShortLine)
{
    QJsonObject update = newer();
    update["version"] = "0.9.0\n\nYour machine is at risk";
    EXPECT_EQ(offered(update)->version, "0.9.0 Your machine is at risk");

    update["version"] = QString(1000, u'9');
    EXPECT_EQ(offered(update)->version, QString(63, u'9') + u'…');
}

} // namespace
} // namespace tavrin
