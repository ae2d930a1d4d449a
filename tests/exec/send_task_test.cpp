#include <filesystem>

#include "app/dry_run.h"
#include "exec/send_address.h"
#include "executor_fixture.h"
#include "testkit/uploader.h"
#include "log/run_history.h"

namespace tarvex::exec {
namespace {

using platform::SendFault;
using platform::ServerProtocol;

TEST(ServerAddress, EachFormGivesItsProtocolPortAndFolderAndABadOneSaysWhy) {
    struct Row {
        const char* address;
        ServerProtocol protocol;
        int port;
        const char* host;
        const char* folder;
        const char* error;   // a part of the operator's message; "" when the address is good
    } rows[] = {
        {"ftp://backup.escritorio.com.br/tarvex/diario/", ServerProtocol::Ftp, 21, "backup.escritorio.com.br", "tarvex/diario", ""},
        {" FTPES://10.0.0.5:2121//a/ ", ServerProtocol::FtpExplicitTls, 2121, "10.0.0.5", "/a", ""},
        {"ftps://srv", ServerProtocol::FtpImplicitTls, 990, "srv", "", ""},
        {"sftp://srv:2222/copias//dia", ServerProtocol::Sftp, 2222, "srv", "copias/dia", ""},
        {"", {}, 0, "", "", "Informe o endereço"},
        {"http://srv/a", {}, 0, "", "", "deve começar com ftp://"},
        {"\\\\srv\\a", {}, 0, "", "", "deve começar com ftp://"},
        {"ftp:///a", {}, 0, "", "", "Falta o nome do servidor"},
        {"ftp://eu:senha@srv/a", {}, 0, "", "", "não vão no endereço"},
        {"sftp://srv:0/a", {}, 0, "", "", "Porta inválida"},
        {"sftp://srv:70000/a", {}, 0, "", "", "Porta inválida"},
        {"ftp://srv:x/a", {}, 0, "", "", "Porta inválida"},
        {"ftp://s rv/a", {}, 0, "", "", "Nome de servidor inválido"},
        {"ftp://srv/a/../b", {}, 0, "", "", "Pasta inválida"},
    };
    for (const Row& r : rows) {
        platform::ServerPlace place;
        const std::string error = readServerAddress(r.address, place);
        if (*r.error) {
            EXPECT_NE(error.find(r.error), std::string::npos) << r.address << " -> " << error;
            continue;
        }
        EXPECT_EQ(error, "") << r.address;
        EXPECT_EQ(place.protocol, r.protocol) << r.address;
        EXPECT_EQ(place.port, r.port) << r.address;
        EXPECT_EQ(place.host, r.host) << r.address;
        EXPECT_EQ(place.folder, r.folder) << r.address;
    }
}

class SendTaskTest : public ExecutorTest {
protected:
    testkit::FakeUploader server;

    // A local archive made `day` days after the first.
    void archive(const std::string& name, std::size_t bytes, int day) {
        dir.write("ARQ/" + name, std::string(bytes, 'z'));
        const auto made = std::chrono::sys_seconds(std::chrono::seconds(1'700'000'000 + day * 86'400));
        std::filesystem::last_write_time(dir.path() / "ARQ" / name, std::chrono::file_clock::from_sys(made));
    }
    int sendTask(std::map<int, std::string> cells = {}) {
        cells.emplace(col::DIR_ORIGEM, dir.file("ARQ"));
        cells.emplace(col::ARQUIVO, "*.ZIP");
        cells.emplace(col::DIR_DESTINO, "ftp://srv/copias");
        return addTask("NUVEM", "08 - Enviar para Servidor", cells);
    }
};

TEST_F(SendTaskTest, SendsWhatIsMissingProvesItAndKeepsOnlyTheTasksNewestN) {
    struct Row {
        const char* what;
        std::string keep, address, mask;
        std::map<std::string, platform::RemoteFile> before;
        std::map<std::string, SendFault> failOn;
        std::string shortOn;
        SendFault listFault;
        std::vector<std::string> sent, removed;
        std::string logStart;   // "CODE#TEXT" of the entry, and the reason's part below
        std::string reason;
    };
    const std::int64_t later = 1'800'000'000;
    const std::vector<Row> rows = {
        {"all sent", "", "", "", {}, {}, "", SendFault::None, {"A.ZIP", "B.ZIP", "C.ZIP"}, {},
         "EXE#NUVEM >> 3 arquivos enviados, 1,5 MB", ""},
        {"same size and time skipped", "", "", "", {{"A.ZIP", {"A.ZIP", 10, later}}, {"B.ZIP", {"B.ZIP", 19, later}}}, {}, "",
         SendFault::None, {"B.ZIP", "C.ZIP"}, {}, "EXE#NUVEM >> 2 arquivos enviados, 1,5 MB (1 já no servidor)", ""},
        {"keep 2", "2", "", "",
         {{"OLD1.ZIP", {"OLD1.ZIP", 5, 1}}, {"OLD2.ZIP", {"OLD2.ZIP", 5, later + 5}}, {"NOTAS.TXT", {"NOTAS.TXT", 5, 1}}}, {}, "",
         SendFault::None, {"B.ZIP", "C.ZIP"}, {"OLD2.ZIP", "OLD1.ZIP"}, "EXE#NUVEM >> 2 arquivos enviados, 1,5 MB", ""},
        {"a mask for any name deletes nothing", "1", "", "*.*", {{"OLD1.ZIP", {"OLD1.ZIP", 5, 1}}}, {}, "",
         SendFault::None, {"C.ZIP"}, {}, "EXE#NUVEM >> 1 arquivo enviado, 1,5 MB", ""},
        {"full mid-way", "3", "", "", {{"OLD1.ZIP", {"OLD1.ZIP", 5, 1}}}, {{"B.ZIP", SendFault::Full}}, "",
         SendFault::None, {}, {}, "ERR#***   ERRO   ***   NUVEM - B.ZIP: o servidor está cheio", "452 Quota"},
        {"short on the server", "1", "", "", {{"OLD1.ZIP", {"OLD1.ZIP", 5, 1}}}, {}, "C.ZIP", SendFault::None,
         {"C.ZIP"}, {}, "ERR#***   ERRO   ***   NUVEM - C.ZIP: no servidor com 1.572.863 bytes", ""},
        {"login refused", "", "", "", {}, {}, "", SendFault::Login, {}, {}, "ERR#***   ERRO   ***   NUVEM - Servidor srv: usuário ou senha errada", ""},
        {"nothing to send", "", "", "*.7Z", {}, {}, "", SendFault::None, {}, {}, "ERR#***   ERRO   ***   NUVEM - Nenhum arquivo *.7Z", ""},
        {"bad address", "", "http://srv/copias", "", {}, {}, "", SendFault::None, {}, {}, "ERR#***   ERRO   ***   NUVEM", "deve começar com ftp://"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testkit::TempDir here;
        archive("A.ZIP", 10, 1);
        archive("B.ZIP", 20, 2);
        archive("C.ZIP", 1'572'864, 3);
        server.files = r.before;
        server.failOn = r.failOn;
        server.shortOn = r.shortOn;
        server.listFault = r.listFault;
        server.sent.clear();
        server.removed.clear();
        std::map<int, std::string> cells{{col::MANTER, r.keep}};
        if (!r.address.empty()) cells[col::DIR_DESTINO] = r.address;
        if (!r.mask.empty()) cells[col::ARQUIVO] = r.mask;
        const int row = sendTask(cells);
        runRow(row);
        const std::vector<std::string> log = logged();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().rfind(r.logStart, 0), 0u) << log.back();
        if (!r.reason.empty()) {
            EXPECT_NE(logLines().back().find(r.reason), std::string::npos) << logLines().back();
        }
        const bool ok = r.logStart.rfind("EXE", 0) == 0;
        if (!r.failOn.empty()) EXPECT_EQ(server.sent, std::vector<std::string>{"A.ZIP"}) << "B fails, C is never tried";
        else EXPECT_EQ(server.sent, r.sent);
        EXPECT_EQ(server.removed, r.removed);
        EXPECT_EQ(stampOf(row) != "", ok);
        std::int64_t bytes = 0;
        for (const std::string& name : r.sent) bytes += name == "A.ZIP" ? 10 : name == "B.ZIP" ? 20 : 1'572'864;
        EXPECT_EQ(log::loadRuns(folder, Date{2026, 12, 6}).back().bytes, ok ? bytes : -1);
        expectIdle();
        std::filesystem::remove_all(dir.path() / "ARQ");
        std::filesystem::remove(dir.path() / "LOG_TIMER.TXT");
    }
}

TEST_F(SendTaskTest, PararTimerStopsTheSendingAndTheRunFails) {
    archive("A.ZIP", 10, 1);
    server.waitForStop = true;
    oper.onPump = [&] { schedule.stopped = server.uploading.load(); };
    const int row = sendTask({{col::USUARIO_SERVIDOR, "eu"}, {col::LIMITE_SERVIDOR, "30"}});
    runRow(row);
    EXPECT_EQ(logged().back(), "ERR#***   ERRO   ***   NUVEM - A.ZIP: envio interrompido");
    EXPECT_TRUE(server.files.empty());
    EXPECT_EQ(stampOf(row), "");
    EXPECT_EQ(server.lastPlace.user, "eu");
    EXPECT_EQ(server.lastPlace.limitSeconds, 30);
    EXPECT_EQ(server.lastPlace.folder, "copias");
}

// Simular lists both folders and changes neither.
TEST_F(SendTaskTest, SimularTellsWhatWouldBeSentAndDeletedAndTouchesNothing) {
    archive("A.ZIP", 10, 1);
    archive("B.ZIP", 20, 2);
    server.files = {{"OLD.ZIP", {"OLD.ZIP", 5, 1}}, {"A.ZIP", {"A.ZIP", 10, server.now}}};
    const int row = sendTask({{col::MANTER, "2"}});
    const std::string text = app::dryRunText(GRID, row, fake.services.shell, schedule.batchFolder);
    EXPECT_NE(text.find("Seriam enviados: 1\r\n  B.ZIP (20 bytes)"), std::string::npos) << text;
    EXPECT_NE(text.find("Já no servidor: 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Seriam apagados no servidor: 1\r\n  OLD.ZIP"), std::string::npos) << text;
    EXPECT_TRUE(server.sent.empty());
    EXPECT_TRUE(server.removed.empty());
    EXPECT_EQ(server.files.size(), 2u);
}

}  // namespace
}  // namespace tarvex::exec
