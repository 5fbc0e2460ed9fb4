#!/usr/bin/env bash
# Certificates made for one test run, into the test's scratch folder DIR:
#   ca.pem, ca.key                a certificate authority that exists only for this run
#   server.pem, server.key        signed by it for 127.0.0.1, ::1 and localhost
#   wronghost.pem, wronghost.key  signed by it for example.invalid only
# A client that is not given ca.pem trusts neither server certificate.
set -euo pipefail
dir=${1:?usage: dav_test_cert.sh DIR}
mkdir -p "$dir"
cd "$dir"

key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:prime256v1 -out "$1" 2>/dev/null; }

key ca.key
openssl req -x509 -new -key ca.key -out ca.pem -days 30 -subj "/CN=Fennimore test CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"

# sign NAME SUBJECT-ALT-NAMES
sign() {
  key "$1.key"
  openssl req -new -key "$1.key" -out "$1.csr" -subj "/CN=Fennimore test server"
  printf '%s\n' "subjectAltName=$2" "basicConstraints=critical,CA:FALSE" \
    "keyUsage=critical,digitalSignature" "extendedKeyUsage=serverAuth" > "$1.ext"
  openssl x509 -req -in "$1.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -days 30 \
    -extfile "$1.ext" -out "$1.pem" 2>/dev/null
  rm -f "$1.csr" "$1.ext"
}
sign server "IP:127.0.0.1,IP:::1,DNS:localhost"
sign wronghost "DNS:example.invalid"
rm -f ca.srl
