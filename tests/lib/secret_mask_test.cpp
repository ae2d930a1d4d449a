#include <gtest/gtest.h>

#include "lib/secret_mask.h"

namespace tarvex {
namespace {

TEST(MaskSecrets, HidesTheValuesOfPasswordsAndUsersAndNothingElse) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"gbak -b -user SYSDBA -password masterkey C:\\db.fdb x.fbk",
         "gbak -b -user **** -password **** C:\\db.fdb x.fbk"},
        {"GBAK -B -USER SYSDBA -PAS \"mais uma\" db.fdb", "GBAK -B -USER **** -PAS **** db.fdb"},
        {"isql -u sysdba -pa segredo", "isql -u **** -pa ****"},
        {"x -user_name joao -password=abc", "x -user_name **** -password=****"},
        {"gbak -p 8192 -pass\r\n-v", "gbak -p 8192 -pass\r\n-v"},   // page size; a switch with no value
        {"gbak -user -password abc", "gbak -user -password ****"},
        {"// set isc_password=masterkey", "// set isc_password=****"},
        {"SET \"ISC_USER = sysdba\" & gbak", "SET \"ISC_USER = ****\" & gbak"},
        {"echo %ISC_PASSWORD%", "echo %ISC_PASSWORD%"},
        {"ftp://joao:s3nha@servidor/pasta e http://site/a:b@c", "ftp://****@servidor/pasta e http://site/a:b@c"},
        {"XCOPY C:\\Vendas-usuario D:\\ /E", "XCOPY C:\\Vendas-usuario D:\\ /E"},
    };
    for (const Case& c : cases) EXPECT_EQ(maskSecrets(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace tarvex
