#!/bin/bash
# urteil.sh VALIDATION PROFILE FILE.xml...  --  judges many CII invoices as
# VALIDATION/einvoice/validate.sh judges one (the same schema, guideline
# identifier check, compiled rule files and severity changes), but starts Java
# once per rule file for all of them: Saxon takes a folder of sources.
# With URTEIL_NUR_SCHEMA=1 only the schema and the identifier are judged.
# Prints "FILE<TAB>FLAG<TAB>RULE-ID<TAB>LAYER<TAB>TEXT<TAB>WHERE" per fired rule,
# then "RESULT<TAB>FILE<TAB>PASS|FAIL" per file. Exit 0 = all pass, 1 = some
# fail, 2 = usage or tool error.
set -u
[ $# -ge 3 ] || { echo "usage: $0 VALIDATION en16931|xrechnung|factur-x-basic FILE.xml..." >&2; exit 2; }
here=$1/einvoice profile=$2; shift 2
saxon=${SAXON_JAR:-$(dpkg -L libsaxonhe-java 2>/dev/null | grep -m1 "/Saxon-HE.jar$")}
cii=$here/cii-d16b/CrossIndustryInvoice_100pD16B.xsd cen=$here/en16931/EN16931-CII-validation.xslt
raise='' lower='' ids=''
case $profile in
  en16931)        xsd=$cii; rules="$cen" ;;
  xrechnung)      xsd=$cii; rules="$cen $here/xrechnung/XRechnung-CII-validation.xslt"
                  ids='urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0'
                  raise='CII-SR-452 CII-SR-453 CII-SR-454' lower='BR-CL-21 BR-CL-23' ;;
  factur-x-basic) xsd=$here/facturx-basic/FACTUR-X_BASIC.xsd; rules="$here/facturx-basic/FACTUR-X_BASIC.xslt $cen"
                  ids='urn:cen.eu:en16931:2017#compliant#urn:factur-x.eu:1p0:basic urn:cen.eu:en16931:2017#compliant#urn:zugferd.de:2p0:basic' ;;
  *) echo "unknown profile $profile" >&2; exit 2 ;;
esac
[ "${URTEIL_NUR_SCHEMA:-0}" = 1 ] && rules=''
[ -r "$saxon" ] && command -v java >/dev/null && command -v xmllint >/dev/null || { echo "missing java, xmllint or Saxon" >&2; exit 2; }
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/in"
declare -a name
n=0
for f; do n=$((n + 1)); name[$n]=$f; cp "$f" "$tmp/in/$n.xml" || exit 2; : > "$tmp/f$n"; done

# 1. XML Schema, all files in one run.
xmllint --noout --schema "$xsd" "$tmp"/in/*.xml > /dev/null 2> "$tmp/xsd"
for i in $(seq 1 $n); do
  grep "^$tmp/in/$i.xml" "$tmp/xsd" | grep -v ' validates$\| fails to validate$' | sed 's/^/fatal\tXSD\txsd\t/' >> "$tmp/f$i"
  grep -q "^$tmp/in/$i.xml fails to validate$" "$tmp/xsd" && echo x > "$tmp/xsdfail$i"
done

# 2. Guideline identifier (BT-24).
if [ -n "$ids" ]; then
  for i in $(seq 1 $n); do
    bt24=$(xmllint --xpath "string(/*/*[local-name()='ExchangedDocumentContext']/*[local-name()='GuidelineSpecifiedDocumentContextParameter']/*[local-name()='ID'])" "$tmp/in/$i.xml" 2>/dev/null)
    [[ " $ids " == *" $bt24 "* ]] || printf 'fatal\tBT-24\tprofile\tGuideline identifier "%s" is not one of: %s\t\n' "$bt24" "$ids" >> "$tmp/f$i"
  done
fi

# 3. Schematron: the wrapper of validate.sh, one Java run per rule file over the folder
#    (the serial collector: the suite runs many Java processes side by side).
r=0
for x in $rules; do
  r=$((r + 1))
  cat > "$tmp/w$r.xsl" <<EOF
<xsl:stylesheet version="2.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:svrl="http://purl.oclc.org/dsdl/svrl">
  <xsl:import href="file://$x"/>
  <xsl:output method="text"/>
  <xsl:template match="/">
    <xsl:variable name="svrl"><xsl:apply-imports/></xsl:variable>
    <xsl:for-each select="\$svrl//(svrl:failed-assert | svrl:successful-report)">
      <xsl:variable name="id" select="if (@id) then string(@id) else '-'"/>
      <xsl:variable name="flag" select="if (\$id = tokenize('$raise', ' ')) then 'fatal'
           else if (\$id = tokenize('$lower', ' ') or @flag = ('warning', 'information', 'info')) then 'warning' else 'fatal'"/>
      <xsl:variable name="where" select="replace(replace(@location, '\[namespace-uri\(\)=''[^'']*''\]|\*:', ''),
           '\*\[local-name\(\)=''([^'']*)''\]', '\$1')"/>
      <xsl:value-of select="\$flag, \$id, '$(basename "${x%.*}")', normalize-space(svrl:text), \$where" separator="&#9;"/>
      <xsl:text>&#10;</xsl:text>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
EOF
  mkdir "$tmp/out$r"
  { java -XX:TieredStopAtLevel=1 -XX:+UseSerialGC -jar "$saxon" -s:"$tmp/in" -xsl:"$tmp/w$r.xsl" -o:"$tmp/out$r" 2> "$tmp/err$r" ||
      printf 'fatal\tSAXON\t%s\t%s\t\n' "$(basename "$x")" "$(head -c 300 "$tmp/err$r" | tr '\n\t' '  ')" > "$tmp/saxon$r"; } &
done
wait

rc=0
for i in $(seq 1 $n); do
  for j in $(seq 1 $r); do
    [ -f "$tmp/out$j/$i.xml" ] && cat "$tmp/out$j/$i.xml" >> "$tmp/f$i"
    [ -f "$tmp/saxon$j" ] && cat "$tmp/saxon$j" >> "$tmp/f$i"
    [ -f "$tmp/out$j/$i.xml" ] || [ -f "$tmp/saxon$j" ] || printf 'fatal\tSAXON\t-\tno output\t\n' >> "$tmp/f$i"
  done
  sed "s|^|${name[$i]}\t|" "$tmp/f$i"
  if [ -f "$tmp/xsdfail$i" ] || grep -q '^fatal' "$tmp/f$i"; then verdict=FAIL rc=1; else verdict=PASS; fi
  printf 'RESULT\t%s\t%s\n' "${name[$i]}" "$verdict"
done
exit $rc
