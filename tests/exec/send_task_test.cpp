#include <filesystem>

#include "app/dry_run.h"
#include "exec/send_address.h"
#include "executor_fixture.h"
#include "log/run_history.h"
#include "testkit/uploader.h"

namespace tarvex::exec {
namespace {

using platform::SendFault;

TEST(ServerAddress, EachFormGivesItsPlaceAndABadOneSaysWhy) {
    // The address, and "protocol port host folder" or the start of the operator's message.
    const std::pair<const char*, std::string> rows[] = {
        {"ftp://backup.escritorio.com.br/tarvex/diario/", "0 21 backup.escritorio.com.br tarvex/diario"},
        {" FTPES://10.0.0.5:2121//a/ ", "1 2121 10.0.0.5 /a"}, {"ftps://srv", "2 990 srv "},
        {"sftp://srv:2222/copias//dia", "3 2222 srv copias/dia"}, {"", "Informe o endereço"},
        {"http://srv/a", "O endereço do servidor deve começar com ftp://"}, {"ftp:///a", "Falta o nome do servidor"},
        {"ftp://eu:senha@srv/a", "O usuário e a senha não vão no endereço"}, {"sftp://srv:70000/a", "Porta inválida"},
        {"ftp://srv:x/a", "Porta inválida"}, {"ftp://s rv/a", "Nome de servidor inválido"},
        {"ftp://srv/a/../b", "Pasta inválida"}};
    for (const auto& [address, expected] : rows) {
        platform::ServerPlace p;
        const std::string error = readServerAddress(address, p);
        const std::string place =
            std::to_string(static_cast<int>(p.protocol)) + " " + std::to_string(p.port) + " " + p.host + " " + p.folder;
        EXPECT_EQ(error.empty() ? place : error.substr(0, expected.size()), expected) << address;
    }
}

class SendTaskTest : public ExecutorTest {
protected:
    testkit::FakeUploader server;

    // Local archives A (10 bytes), B (20) and C (1.5 MiB), a day apart.
    void SetUp() override {
        ExecutorTest::SetUp();
        const std::pair<const char*, std::size_t> archives[] = {{"A.ZIP", 10}, {"B.ZIP", 20}, {"C.ZIP", 1'572'864}};
        for (int day = 0; day < 3; ++day) {
            dir.write(std::string("ARQ/") + archives[day].first, std::string(archives[day].second, 'z'));
            const std::chrono::sys_seconds made{std::chrono::seconds(1'700'000'000 + day * 86'400)};
            std::filesystem::last_write_time(dir.path() / "ARQ" / archives[day].first,
                                             std::chrono::file_clock::from_sys(made));
        }
    }
    int sendTask(std::map<int, std::string> cells) {
        cells.emplace(col::DIR_ORIGEM, dir.file("ARQ"));
        cells.emplace(col::ARQUIVO, "*.ZIP");
        cells.emplace(col::DIR_DESTINO, "ftp://srv/copias");
        return addTask("NUVEM", "08 - Enviar para Servidor", cells);
    }
};

TEST_F(SendTaskTest, SendsWhatIsMissingProvesItAndKeepsOnlyTheTasksNewestN) {
    const std::int64_t later = 1'800'000'000;
    using Files = std::map<std::string, platform::RemoteFile>;
    struct Row {
        std::map<int, std::string> cells;
        Files before;
        std::map<std::string, SendFault> failOn;
        std::string shortOn;
        SendFault listFault;
        std::vector<std::string> sent, removed;
        std::string logged;     // in the log's line
        std::int64_t bytes;     // kept for the history; -1: none
    };
    const std::string err = "ERR#***   ERRO   ***   NUVEM - ";
    const Files old{{"OLD1.ZIP", {"OLD1.ZIP", 5, 1}}, {"OLD2.ZIP", {"OLD2.ZIP", 5, later + 5}}, {"NOTAS.TXT", {"NOTAS.TXT", 5, 1}}};
    const std::vector<Row> rows = {
        {{}, {}, {}, "", {}, {"A.ZIP", "B.ZIP", "C.ZIP"}, {}, "EXE#NUVEM >> 3 arquivos enviados, 1,5 MB#", 1'572'894},
        {{}, {{"A.ZIP", {"A.ZIP", 10, later}}, {"B.ZIP", {"B.ZIP", 19, later}}}, {}, "", {}, {"B.ZIP", "C.ZIP"}, {},
         "EXE#NUVEM >> 2 arquivos enviados, 1,5 MB (1 já no servidor)#", 1'572'884},
        // The server's later time for OLD2 does not make it newer than what is here.
        {{{col::MANTER, "2"}}, old, {}, "", {}, {"B.ZIP", "C.ZIP"}, {"OLD2.ZIP", "OLD1.ZIP"},
         "EXE#NUVEM >> 2 arquivos enviados, 1,5 MB#", 1'572'884},
        {{{col::MANTER, "1"}, {col::ARQUIVO, "*.*"}}, old, {}, "", {}, {"C.ZIP"}, {}, "EXE#NUVEM >> 1 arquivo enviado, 1,5 MB#", 1'572'864},
        {{{col::MANTER, "3"}}, old, {{"B.ZIP", SendFault::Full}}, "", {}, {"A.ZIP"}, {}, err + "B.ZIP: o servidor está cheio", -1},
        {{{col::MANTER, "1"}}, old, {}, "C.ZIP", {}, {"C.ZIP"}, {}, err + "C.ZIP: no servidor com 1.572.863 bytes", -1},
        {{}, {}, {}, "", SendFault::Login, {}, {}, err + "Servidor srv: usuário ou senha errada#", -1},
        {{{col::ARQUIVO, "*.7Z"}}, {}, {}, "", {}, {}, {}, err + "Nenhum arquivo *.7Z", -1},
        {{{col::DIR_DESTINO, "http://srv/copias"}}, {}, {}, "", {}, {}, {}, "#O endereço do servidor deve começar com ftp://", -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.logged);
        server.files = r.before;
        server.failOn = r.failOn;
        server.shortOn = r.shortOn;
        server.listFault = r.listFault;
        server.sent.clear();
        server.removed.clear();
        const int row = sendTask(r.cells);
        runRow(row);
        EXPECT_NE(logLines().back().find(r.logged), std::string::npos) << logLines().back();
        EXPECT_EQ(server.sent, r.sent);
        EXPECT_EQ(server.removed, r.removed);
        EXPECT_EQ(stampOf(row) != "", r.bytes >= 0);
        EXPECT_EQ(log::loadRuns(folder, Date{2026, 12, 6}).back().bytes, r.bytes);
        expectIdle();
    }
}

TEST_F(SendTaskTest, ItsProgressShowsAndPararTimerStopsTheSendingAndTheRunFails) {
    server.waitForStop = true;
    std::string hint;
    oper.onPump = [&] {
        if (schedule.trayHint.rfind("Enviando", 0) == 0) hint = schedule.trayHint;
        schedule.stopped = server.uploading.load() && !hint.empty();
    };
    const int row = sendTask({{col::USUARIO_SERVIDOR, "eu"}, {col::LIMITE_SERVIDOR, "30"}});
    runRow(row);
    EXPECT_EQ(hint, "Enviando NUVEM: arquivo 1 de 3 (0%)");
    EXPECT_EQ(logged().back(), "ERR#***   ERRO   ***   NUVEM - A.ZIP: envio interrompido");
    EXPECT_TRUE(server.files.empty());
    EXPECT_EQ(stampOf(row), "");
    EXPECT_EQ(server.lastPlace.user + " " + std::to_string(server.lastPlace.limitSeconds), "eu 30");
}

TEST_F(SendTaskTest, SimularTellsWhatWouldBeSentAndDeletedAndTouchesNothing) {
    server.files = {{"OLD.ZIP", {"OLD.ZIP", 5, 1}}, {"C.ZIP", {"C.ZIP", 1'572'864, server.now}}};
    const std::string text = app::dryRunText(GRID, sendTask({{col::MANTER, "2"}}), fake.services.shell, "");
    EXPECT_NE(text.find("Seriam enviados: 1\r\n  B.ZIP (20 bytes)\r\nJá no servidor: 1\r\n"
                        "Seriam apagados no servidor: 1\r\n  OLD.ZIP"), std::string::npos) << text;
    EXPECT_TRUE(server.sent.empty() && server.removed.empty());
    EXPECT_EQ(server.files.size(), 2u);
}

}  // namespace
}  // namespace tarvex::exec
