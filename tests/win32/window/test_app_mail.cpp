// E-mail end to end: a loopback SMTP server with STARTTLS and a login
// (tests/win32/mail/smtp_server.py) and the real tarvex.exe. A failure's message
// carries that run's own lines and no password, once per problem and once more when
// the task works again; a message waits for the server, also across a restart (which
// keeps the retry's wait and finishes a message cut by a kill); the test button
// answers plainly; no file holds the password in clear.
#include <windows.h>
#include <wincrypt.h>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/cp1252.h"
#include "win32/secrets_dpapi.h"
#include "tasks/columns.h"
#include "tasks/task_file.h"
#include "tasks/task_store.h"
#include "win32/main_window.h"
#include "win32/window/test_app_process.h"

namespace tarvex::testui {
namespace {

const std::string kPassword = "senha-certa-42";

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The Python server, a Linux program Wine starts but cannot wait on: it is
// driven through files in its folder, reached from here through drive Z:.
class SmtpServer {
public:
    SmtpServer() : port_(24000 + GetCurrentProcessId() % 5000) {
        unix_ = "/tmp/tarvex-smtp-" + std::to_string(GetCurrentProcessId()) + "/";
        std::filesystem::remove_all(z(""));
        std::filesystem::create_directories(z(""));
        const std::string script = TARVEX_WIN32_TESTS "/mail/smtp_server.py";
        std::wstring line = L"Z:\\usr\\bin\\python3 " + win32::widen(script + " " + unix_ + " " +
                                                                     std::to_string(port_) + " dono " + kPassword);
        STARTUPINFOW si{sizeof(si)};
        PROCESS_INFORMATION pi{};
        started_ = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
        if (started_) CloseHandle(pi.hProcess), CloseHandle(pi.hThread);
    }
    ~SmtpServer() {
        order("quit", "ended");
        std::filesystem::remove_all(z(""));
    }
    std::filesystem::path z(const std::string& name) const { return L"Z:" + win32::widen(unix_ + name); }
    bool order(const std::string& what, const std::string& state) {
        if (!what.empty()) std::ofstream(z(what)) << "";
        return waitFor([&] { return slurp(z("state").string()) == state; }, 20000);
    }
    int port() const { return port_; }
    std::string certificate() { return waitFor([&] { return std::filesystem::exists(z("cert.der")); }) ?
                                          slurp(z("cert.der").string()) : ""; }
    // Message n (from 1), subject and body decoded; empty until it has come.
    std::string message(int n, int ms = 30000) {
        std::string text;
        waitFor([&] { return !(text = slurp(z("msg-" + std::to_string(n) + ".txt").string())).empty(); }, ms);
        return platform::utf8ToCp1252(text);
    }
    bool started_ = false;

private:
    int port_;
    std::string unix_;
};

class Mail : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.started_ && server.order("", "listening"));
        // Trusted for this Wine prefix, as a company's own certificate would be.
        const std::string der = server.certificate();
        ASSERT_FALSE(der.empty());
        ASSERT_TRUE(CertAddEncodedCertificateToSystemStoreW(
            L"Root", reinterpret_cast<const BYTE*>(der.data()), static_cast<DWORD>(der.size())));
        SYSTEMTIME now;
        GetLocalTime(&now);
        char hour[8];
        snprintf(hour, sizeof hour, "%02d:%02d", now.wHour, now.wMinute);
        dir.write("TARVEX_SISTEMA.TXT", settingsLine(0, 1));
        dir.write("TARVEX_EMAIL.TXT", "EMAIL#127.0.0.1#" + std::to_string(server.port()) + "#1#dono#" +
                                          win32::dpapiSecrets().protect(kPassword) +
                                          "#tarvex@teste.local#dono@teste.local; contador@teste.local#[TARVEX]#S#S#" +
                                          hour + "#N####");
        tasks::TaskTable g;
        g.setColCount(col::COUNT);
        g.setRowCount(3);
        tasks::numberRows(g);
        // 01 fails, echoing a password, until "ok.txt" is there; 02 before anything runs (no drive K:).
        const std::string memos[] = {"IF EXIST \"" + dir.path("ok.txt") + "\" EXIT /B 0\r\nECHO copiando as notas de março\r\n"
                                     "ECHO gbak -b -user SYSDBA -password masterkey notas.fdb\r\nEXIT /B 4",
                                     "REM ftp://joao:s3nha@servidor\r\nXCOPY C:\\windows\\  ===>>  K:\\copia\\   /E"};
        for (int row = 1; row <= 2; ++row) {
            using Cell = std::pair<int, const char*>;
            for (const auto& [column, text] : {Cell{col::NOME, row == 1 ? "BACKUP NOTAS" : "COPIA K"},
                                               Cell{col::TIPO, "00 - XCOPY - Copia Arq."}, Cell{col::PERIODO, "01 - Todos os Dias"},
                                               Cell{col::HORA, row == 1 ? "23:59" : "23:58"}})
                g.setCell(column, row, text);
            g.setCell(col::MEMO, row, tasks::linesToCell(memos[row - 1]));
        }
        taskfile::save(g, dir.path(tasks::TASK_FILE_NAME));
    }
    void start() {
        app = std::make_unique<AppProcess>(dir);
        ASSERT_NE(app->window(), nullptr);
    }
    // "Executar agora" on task `row`; a failure is shown in a box, a success logged.
    void runByHand(int row, bool fails = true) {
        SendMessageW(app->find("GRID"), RegisterWindowMessageW(L"TARVEX.GridSelect"), 1, row);
        const int done = logCount(dir, "EXE");
        click(app->find("T_EXEC"));
        if (fails) EXPECT_NE(app->answer(IDOK, 30000), "");
        else EXPECT_TRUE(waitFor([&] { return logCount(dir, "EXE") > done; }, 30000)) << log();
    }
    std::string log() const { return dir.read("LOG_TIMER.TXT").value_or(""); }
    bool logged(const std::string& text) {
        return waitFor([&] { return log().find(text) != std::string::npos; }, 30000);
    }
    int waiting() const {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(platform::fsPath(dir.path("EMAIL_SAIDA"))))
            n += e.path().extension() == ".eml";
        return n;
    }

    SmtpServer server;
    AppFolder dir;
    std::unique_ptr<AppProcess> app;
};

TEST_F(Mail, OneMessagePerProblemWithItsOwnLinesAndNoSecretEvenWhenTheServerIsDown) {
    start();
    const std::string report = server.message(1);
    EXPECT_NE(report.find("Subject: [TARVEX] Relatório do dia "), std::string::npos) << report;
    EXPECT_NE(report.find("To: dono@teste.local;contador@teste.local"), std::string::npos) << report;
    EXPECT_NE(report.find("23:59  01 - BACKUP NOTAS  pendente"), std::string::npos) << report;

    runByHand(1);
    const std::string failure = server.message(2);
    EXPECT_NE(failure.find("Subject: [TARVEX] FALHA na tarefa 01 - BACKUP NOTAS - "), std::string::npos) << failure;
    EXPECT_NE(failure.find("A tarefa 01 - BACKUP NOTAS falhou."), std::string::npos) << failure;
    // What the batch wrote, back from the console's code page, its password hidden.
    EXPECT_NE(failure.find("Últimas linhas escritas pelo comando:"), std::string::npos) << failure;
    EXPECT_NE(failure.find("\n  copiando as notas de março"), std::string::npos) << failure;
    EXPECT_NE(failure.find("-user **** -password **** notas.fdb"), std::string::npos) << failure;
    const std::string folder = dir.folder().substr(0, dir.folder().size() - 1);
    EXPECT_NE(failure.find(folder.substr(folder.find_last_of('\\') + 1)), std::string::npos) << failure;

    // Another task fails before its batch runs: its own command lines, nothing of the first.
    runByHand(2);
    const std::string other = server.message(3);
    EXPECT_NE(other.find("FALHA na tarefa 02 - COPIA K"), std::string::npos) << other;
    EXPECT_NE(other.find("ftp://****@servidor"), std::string::npos) << other;
    EXPECT_EQ(other.find("notas"), std::string::npos) << other;

    // Retries tell nothing new; the next message is the task working again.
    runByHand(2);
    runByHand(1);
    dir.write("ok.txt", "");
    runByHand(1, false);
    const std::string back = server.message(4);
    EXPECT_NE(back.find("Subject: [TARVEX] Tarefa 01 - BACKUP NOTAS voltou a funcionar"), std::string::npos) << back;
    EXPECT_EQ(log().find("masterkey"), std::string::npos) << log();

    // The server goes down: a new failure waits, and goes once the server is back.
    ASSERT_TRUE(server.order("stop", "stopped"));
    std::filesystem::remove(platform::fsPath(dir.path("ok.txt")));
    runByHand(1);
    ASSERT_TRUE(logged("Não enviado, guardado na caixa de saída para dono@teste.local;contador@teste.local"))
        << log();
    EXPECT_EQ(waiting(), 1);
    ASSERT_TRUE(server.order("start", "listening"));
    EXPECT_NE(server.message(5).find("FALHA na tarefa 01"), std::string::npos);
    EXPECT_TRUE(waitFor([&] { return waiting() == 0; }));

    // Down again, and the program closed with the message still waiting.
    ASSERT_TRUE(server.order("stop", "stopped"));
    dir.write("ok.txt", "");
    runByHand(1, false);
    ASSERT_TRUE(waitFor([&] { return waiting() == 1; }));
    PostMessageW(app->window(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(app->answerClose(IDOK));
    ASSERT_TRUE(app->ended(20000));
    // As if killed while writing it, and while writing another one.
    const std::filesystem::path outbox = platform::fsPath(dir.path("EMAIL_SAIDA"));
    std::filesystem::path queued;
    for (const auto& e : std::filesystem::directory_iterator(outbox))
        if (e.path().extension() == ".eml") queued = e.path();
    const std::string bytes = slurp(queued.string());
    std::filesystem::rename(queued, queued.string() + ".tmp~");
    std::ofstream(outbox / "20000101-000000-0001-F.eml.tmp~", std::ios::binary) << bytes.substr(0, bytes.size() - 40);
    ASSERT_TRUE(server.order("start", "listening"));
    const std::size_t failedBefore = countOf(log(), "ERRO   ***   COPIA K");
    start();
    EXPECT_NE(server.message(6).find("01 - BACKUP NOTAS voltou a funcionar"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(outbox / "20000101-000000-0001-F.eml.incompleto"));
    EXPECT_TRUE(logged("incompleta: não será enviada")) << log();
    // The task still failing waits as it did before the restart, not run at once:
    // its wait shows on the cover, unless it ends after midnight (a run late in the day).
    SYSTEMTIME now;
    GetLocalTime(&now);
    const bool retryTomorrow = now.wHour == 23 && now.wMinute >= 20;
    EXPECT_TRUE(waitFor([&] {
        const std::string next = readText(app->find("E_PROX_NOME"));
        return next.rfind("02 - COPIA K (nova tentativa às ", 0) == 0 ||
               (retryTomorrow && next == "Sem tarefas para o dia");
    }, 30000)) << readText(app->find("E_PROX_NOME"));
    EXPECT_EQ(countOf(log(), "ERRO   ***   COPIA K"), failedBefore) << log();
}

void setText(HWND edit, const std::string& text) {
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(win32::widen(text).c_str()));
}

TEST_F(Mail, TheTestButtonAnswersPlainlyAndNoFileHoldsAPassword) {
    // Names are looked up on a thread of curl's own, so closing never waits on one.
    EXPECT_TRUE(curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_ASYNCHDNS);
    dir.write("TARVEX_SISTEMA.TXT", settingsLine(0, 0));   // the cover: no editor to leave
    start();
    ASSERT_TRUE(app->showing("TS_CAPA"));   // start-up is over
    PostMessageW(app->window(), WM_COMMAND, win32::ID_PARAMETROS, 0);
    ASSERT_TRUE(app->showing("TS_PARAM"));
    EXPECT_EQ(readText(app->find("LA_EMAIL_SENHA")).rfind("senha gravada", 0), 0u);
    struct Case { std::string server, password, to, says; };
    const Case cases[] = {
        {"127.0.0.1", "errada-123", "dono@teste.local", "Usuário ou senha errada: o servidor recusou o login."},
        {"127.0.0.1", "", "recusado@teste.local", "O servidor recusou o destinatário."},
        {"nao-existe.invalid", "", "dono@teste.local", "Servidor não encontrado: confira o nome do servidor e a rede."},
    };
    for (const Case& c : cases) {
        setText(app->find("E_EMAIL_SERVIDOR"), c.server);
        setText(app->find("E_EMAIL_SENHA"), c.password);
        setText(app->find("E_EMAIL_DESTINO"), c.to);
        click(app->find("BU_EMAIL_TESTE"));
        EXPECT_TRUE(app->textBecomes("LA_EMAIL_TESTE", c.says)) << c.server << " " << c.to << ": "
                                                                << readText(app->find("LA_EMAIL_TESTE"));
    }

    setText(app->find("E_EMAIL_SERVIDOR"), "127.0.0.1");
    setText(app->find("E_EMAIL_SENHA"), "errada-123");
    click(app->find("BU_PARAM_SALVA"));
    ASSERT_TRUE(app->showing("TS_TAREFAS"));
    for (const char* file : {"TARVEX_EMAIL.TXT", "TARVEX_SISTEMA.TXT", "LOG_TIMER.TXT"}) {
        const std::string text = dir.read(file).value_or("");
        EXPECT_EQ(text.find("errada-123"), std::string::npos) << file;
        EXPECT_EQ(text.find(kPassword), std::string::npos) << file;
    }
    EXPECT_NE(dir.read("TARVEX_EMAIL.TXT").value_or("").find("#dono#"), std::string::npos);
}

}  // namespace
}  // namespace tarvex::testui
