#pragma once

// The commands that put the books on a PostgreSQL server, run without a window and
// ended with the process's exit code (0 when done, 1 when refused or failed, 2 for
// a wrong use), saying what they did:
//
//   VODIri2 --criar-banco CONEXAO   lays the empty books out in an empty database
//   VODIri2 --copiar-para CONEXAO   copies the working folder's data file into one
int createServerCommand(int argc, char *argv[]);
int copyToServerCommand(int argc, char *argv[]);
