#include "server/GameServer.h"
#include "server/Lobby.h"
#include "server/ServerOptions.h"
#include "server/WordCheck.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace wordmoot;
using namespace wordmoot::server;

// The server's command line, its word checks and its end when idle.
class OptionsTest : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("failure"); // empty for none
        QTest::addColumn<int>("judging");
        QTest::addColumn<QStringList>("check");
        const QStringList list{"--words", "/dev/null"};
        QTest::newRow("a list: challenge")
            << list << "" << int(Judging::Challenge) << QStringList();
        QTest::newRow("a list and a judge")
            << list + QStringList{"--judge", "list"} << "" << int(Judging::List) << QStringList();
        QTest::newRow("no list: none")
            << QStringList{"--words", ""} << "" << int(Judging::None) << QStringList();
        QTest::newRow("challenge needs a list")
            << QStringList{"--words", "", "--judge", "challenge"}
            << "--judge challenge needs a word list (--words FILE)" << 0 << QStringList();
        QTest::newRow("unknown judge")
            << list + QStringList{"--judge", "jury"}
            << "--judge: one of challenge, list, vote, mixed, none" << 0 << QStringList();
        QTest::newRow("words to check") << list + QStringList{"--check", "qi", "QX"} << ""
                                        << int(Judging::Challenge) << QStringList{"qi", "QX"};
        QTest::newRow("check without words")
            << list + QStringList{"--check"} << "--check: name the words to judge" << 0
            << QStringList();
        QTest::newRow("a word without --check")
            << list + QStringList{"qi"} << "unexpected argument: qi" << 0 << QStringList();
        QTest::newRow("champion robots")
            << list + QStringList{"--robot-level", "champion", "--robot-think-ms", "500"} << ""
            << int(Judging::Challenge) << QStringList();
        QTest::newRow("no think time")
            << list + QStringList{"--robot-think-ms", "0"}
            << "--robot-think-ms: a number from 1 to 600000" << 0 << QStringList();
        QTest::newRow("a clock of each kind")
            << list + QStringList{"--turn-seconds", "60", "--game-minutes", "25"}
            << "--turn-seconds and --game-minutes: one clock or the other, not both" << 0
            << QStringList();
        QTest::newRow("a turn clock, no grace")
            << list + QStringList{"--turn-seconds", "60", "--seat-grace-seconds", "0"} << ""
            << int(Judging::Challenge) << QStringList();
        QTest::newRow("a game clock too long")
            << list + QStringList{"--game-minutes", "1441"}
            << "--game-minutes: a number from 0 to 1440" << 0 << QStringList();
        QTest::newRow("idle exit out of range")
            << list + QStringList{"--idle-exit", "-1"}
            << "--idle-exit: a number from 0 to 86400" << 0 << QStringList();
        QTest::newRow("no flood limit, any number from an address")
            << list + QStringList{"--flood-rate", "0", "--per-address", "0"} << ""
            << int(Judging::Challenge) << QStringList();
        QTest::newRow("a name needs some time")
            << list + QStringList{"--name-seconds", "0"}
            << "--name-seconds: a number from 1 to 3600" << 0 << QStringList();
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, failure);
        QFETCH(int, judging);
        QFETCH(QStringList, check);
        const OptionsParsed parsed = parseOptions(QStringList{"wordmoot-server"} + arguments);
        QCOMPARE(parsed.failed ? parsed.text : QString(), failure);
        if (!parsed.failed) {
            QCOMPARE(int(parsed.options->judging), judging);
            QCOMPARE(parsed.options->check, check);
        }
    }

    // Without --words, the game's own list where the build put it; the
    // system's, said to be a fallback, where it did not.
    void theGamesOwnListByDefault() {
        const OptionsParsed parsed = parseOptions({"wordmoot-server"});
        QVERIFY(parsed.options);
        const bool own =
            QFile::exists(QCoreApplication::applicationDirPath() + "/../share/wordmoot/words.txt");
        QCOMPARE(parsed.options->words.endsWith("share/wordmoot/words.txt"), own);
        QCOMPARE(parsed.options->wordsFound->fellBack, !own);
    }

    void verdictsAndNotices() {
        const WordList words({"qi", "za", "cwm"});
        QCOMPARE(verdicts(words, {"qi", "QI", "Za", "qx", "c-w", ""}),
                 QByteArray("qi valid\nQI valid\nZa valid\nqx invalid\nc-w invalid\n invalid\n"));
        QCOMPARE(checkNotice(words, "cwm"), QByteArray("CWM is in the word list"));
        QCOMPARE(checkNotice(words, "cwmx"), QByteArray("CWMX is not in the word list"));
    }

    // A store the server cannot open stops it before it listens: one line on
    // standard error, status 2, and the file as it was.
    void storeThatCannotOpenStopsTheServer_data() {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("why");
        QTest::newRow("not a database") << "FILE" << "not a database";
        QTest::newRow("a password in the address")
            << "postgresql://ann:secret@127.0.0.1:1/db" << "PGPASSWORD";
    }
    void storeThatCannotOpenStopsTheServer() {
        QFETCH(QString, store);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QByteArray text = QByteArray("no tables here\n").repeated(200);
        QFile file(dir.filePath("store.sqlite"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        file.close();
        if (store == "FILE")
            store = file.fileName();
        QProcess server;
        server.start(QCoreApplication::applicationDirPath() + "/wordmoot-server",
                     {"--port", "0", "--words", "", "--store", store});
        QVERIFY(server.waitForFinished(10000));
        QCOMPARE(server.exitCode(), 2);
        QCOMPARE(server.readAllStandardOutput(), QByteArray());
        const QByteArray error = server.readAllStandardError();
        QVERIFY2(error.startsWith("wordmoot-server: cannot open the store ") &&
                     error.count('\n') == 1 && error.contains(why.toUtf8()),
                 error.constData());
        QVERIFY(!error.contains("secret")); // the password is not echoed either
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), text);
    }

    // A server started for one machine ends once its last client has gone.
    void idleServerEnds() {
        ServerOptions options;
        options.port = 0;
        options.idleExitSeconds = 1;
        GameServer server(options);
        QVERIFY(server.start());
        QSignalSpy idle(&server, &GameServer::idle);
        QTcpSocket user;
        user.connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(user.waitForConnected(5000));
        QTRY_COMPARE(server.lobby().userCount(), 1);
        user.disconnectFromHost();
        QVERIFY(idle.wait(5000));
        QCOMPARE(idle.count(), 1);
    }
};

QTEST_GUILESS_MAIN(OptionsTest)
#include "tst_options.moc"
